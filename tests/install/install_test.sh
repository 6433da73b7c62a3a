#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and uses the installed programs as a user would:
# the command line on a file, the window started twice (offscreen) with an empty
# XDG_CONFIG_HOME, the man pages and the desktop entry.
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }
prefix="$tmp/root/usr"

# Every expected file, and nothing else.
expected=$(grep -v '^#' "$here/installed_files.txt" | sort)
found=$(cd "$prefix" && find . -mindepth 1 \( -type f -o -type d -empty \) | sed 's|^\./||' |
        while read -r p; do if [ -d "$p" ]; then echo "$p/"; else echo "$p"; fi; done | sort)
diff <(echo "$expected") <(echo "$found") || fail "the installed files differ from installed_files.txt"
[ -x "$prefix/bin/tabulex" ] && [ -x "$prefix/bin/tabulex-cli" ] || fail "the programs are not executable"

# Both programs run from the installation, with no user folder and no TABULEX_HOME.
unset TABULEX_HOME
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$HOME"
version=$(sed -n 's/^project(Tabulex VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[ "$("$prefix/bin/tabulex-cli" --version)" = "tabulex-cli $version" ] || fail "tabulex-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tabulex" --version)" = "tabulex $version" ] ||
  fail "tabulex --version (it must need no display)"
printf 'abcdef\r\nghijkl\r\n' >"$tmp/in.txt"
out=$("$prefix/bin/tabulex-cli" delete-column --start 2 --end 4 "$tmp/in.txt" | od -An -c | tr -s ' ')
[ "$out" = " a d e f \r \n g j k l \r \n" ] || fail "tabulex-cli delete-column gave: $out"

# First start of the window: the user's folder is made from the installed defaults; the
# document given is opened (it enters the recent list); closing writes the window state there.
start_window() {
  QT_QPA_PLATFORM=offscreen TABULEX_CLOSE_AT_START=1 timeout 120 "$prefix/bin/tabulex" "$@" \
    >"$tmp/window.log" 2>&1 || { cat "$tmp/window.log" >&2; fail "the installed window did not start and close"; }
}
user="$XDG_CONFIG_HOME/tabulex"
printf 'one\r\ntwo\r\n' >"$tmp/doc.txt"
start_window "$tmp/doc.txt"
for f in prefs.tbx rmdat.tbx fdat.tbx tabulex.ini; do
  [ -f "$user/$f" ] || fail "the first start left no $f in $user"
done
[ -d "$user/system" ] || fail "the first start left no system folder in $user"
cmp -s "$user/rmdat.tbx" "$prefix/share/tabulex/rmdat.tbx" || fail "rmdat.tbx is not the installed default"
[ "$(cat "$user/fdat.tbx")" = "$tmp/doc.txt"$'\r' ] || fail "the given document is not in the recent list"
grep -q $'^CheckBox9\\.Checked=FALSE\r$' "$user/tabulex.ini" || fail "the window state holds no CheckBox9"
[ ! -e "$HOME/.config" ] || fail "XDG_CONFIG_HOME was not followed"
[ ! -e "$prefix/bin/prefs.tbx" ] || fail "data files were written beside the installed programs"

# Second start: it reads what is there (settings changed since) and writes it back unchanged.
printf '0200000\r\n12\r\n3\r\n' >"$user/prefs.tbx"
sed -i -e 's/^CheckBox9\.Checked=.*/CheckBox9.Checked=TRUE\r/' -e 's/^Width=.*/Width=640\r/' "$user/tabulex.ini"
start_window
[ "$(cat "$user/prefs.tbx")" = $'0200000\r\n12\r\n3\r' ] || fail "the second start did not keep prefs.tbx: $(cat -A "$user/prefs.tbx")"
grep -q $'^CheckBox9\\.Checked=TRUE\r$' "$user/tabulex.ini" && grep -q $'^Width=640\r$' "$user/tabulex.ini" ||
  fail "the second start did not read the window state: $(cat -A "$user/tabulex.ini" | head -9)"
[ "$(cat "$user/fdat.tbx")" = "$tmp/doc.txt"$'\r' ] || fail "the second start lost the recent list"

# The man pages cover every command; the desktop entry is valid.
commands=$("$prefix/bin/tabulex-cli" --list | cut -f1)
[ -n "$commands" ] || fail "tabulex-cli --list names no command"
page=$(gzip -dc "$prefix/share/man/man1/tabulex-cli.1.gz")
for c in $commands; do
  grep -qxF ".SS ${c//-/\\-}" <<<"$page" || fail "the man page has no section for $c"
done
gzip -dc "$prefix/share/man/man1/tabulex.1.gz" | grep -q '^\.SH SYNOPSIS' || fail "tabulex.1 has no synopsis"
if command -v man >/dev/null; then
  for p in tabulex tabulex-cli; do
    MANWIDTH=80 man -l "$prefix/share/man/man1/$p.1.gz" 2>"$tmp/man.err" | grep -q "^NAME" || fail "man -l $p.1.gz"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "man -l $p.1.gz warned"; }
  done
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tabulex.desktop" || fail "desktop-file-validate"
fi
grep -qx 'Exec=tabulex %f' "$prefix/share/applications/tabulex.desktop" || fail "the desktop entry's Exec"
echo "install test passed"
