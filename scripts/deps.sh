#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libqscintilla2-qt6-dev libicu-dev libcli11-dev
          libgtest-dev libbenchmark-dev libzstd-dev xvfb xauth
          # installing and packaging: the icon's renderer, the man pages, the Debian package's
          # dependencies, the desktop entry's check
          qt6-svg-dev help2man dpkg-dev desktop-file-utils
          # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers' runtimes
          clang-16 libfuzzer-16-dev libclang-rt-16-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
