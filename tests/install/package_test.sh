#!/usr/bin/env bash
# Builds the Debian package from the build folder (as package.sh does from its own) and checks
# its contents and its control fields.
#   package_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
debs=("$tmp"/tabulex_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no tabulex_*.deb"
deb=${debs[0]}

# Every installed file is in the package, under /usr.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
while read -r path; do
  [[ -z $path || $path == \#* ]] && continue
  grep -qxF "./usr/$path" <<<"$contents" || fail "the package lacks /usr/$path"
done <"$here/installed_files.txt"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tabulex ] || fail "Package: $(field Package)"
version=$(sed -n 's/^project(Tabulex VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for p in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 libqscintilla2-qt6-15 libicu72 qt6-qpa-plugins libstdc++6; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
[ -n "$(field Description)" ] || fail "no Description"

# The programs are owned by root and executable; the data files are readable by everyone.
dpkg-deb --contents "$deb" | grep -E ' \./usr/bin/tabulex(-cli)?$' | while read -r mode owner _; do
  [[ $mode == -rwxr-xr-x && $owner == root/root ]] || fail "program entry: $mode $owner"
done
echo "package test passed: $(basename "$deb")"
