#!/usr/bin/env bash
# Builds the Debian package tabulex_VERSION_ARCH.deb into this folder, from its own build in
# build-package/ (installed under /usr, no tests). Install it with
#   sudo apt-get install ./tabulex_*.deb
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DTABULEX_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-package -- -j"$(nproc)"
rm -rf build-package/package
cpack --config build-package/CPackConfig.cmake -B build-package/package
rm -f tabulex_*.deb
mv build-package/package/tabulex_*.deb .
ls tabulex_*.deb
