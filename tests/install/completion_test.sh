#!/usr/bin/env bash
# The generated bash completion against the program itself: it offers every command that
# `tabulex-cli --list` names, every option each command's --help shows, and the choices that
# --help lists for an option with fixed choices.
#   completion_test.sh TABULEX_CLI COMPLETION_SCRIPT
set -euo pipefail
cli=$1
script=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=/dev/null
source "$script"
[[ $(complete -p tabulex-cli) == "complete -F _tabulex_cli tabulex-cli" ]] || fail "complete -p tabulex-cli"

# Sets COMPREPLY for the command line "$@", the last word being completed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tabulex_cli
}
has() {  # has WORD: WORD is among COMPREPLY
  local w
  for w in "${COMPREPLY[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

# The option names and fixed choices of a --help text: lines "  -o,--output TEXT:{a,b}  ...".
options_of() { sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' '\n'; }
choices_of() {  # choices_of OPTION < help
  sed -n "s/^  [^ ]*$1[ ,][^{]*:{\([^}]*\)}.*/\1/p" | tr ',' '\n'
}

commands=$("$cli" --list | cut -f1)
[[ -n $commands ]] || fail "tabulex-cli --list names no command"
offered tabulex-cli ""
for c in $commands; do
  has "$c" || fail "the command $c is not offered"
done
count=0
for c in $commands; do
  offered tabulex-cli "${c:0:3}"
  has "$c" || fail "the command $c is not offered for '${c:0:3}'"
  help=$("$cli" "$c" --help)
  options=$(options_of <<<"$help")
  [[ -n $options ]] || fail "no option found in the help of $c"
  offered tabulex-cli "$c" -
  for o in $options; do
    has "$o" || fail "$c: the option $o is not offered"
  done
  for o in $options; do
    choices=$(choices_of "$o" <<<"$help")
    [[ -n $choices ]] || continue
    offered tabulex-cli "$c" "$o" ""
    while IFS= read -r choice; do
      has "$choice" || has "$(printf '%q' "$choice")" || fail "$c $o: the choice $choice is not offered"
    done <<<"$choices"
  done
  count=$((count + 1))
done

# The program's own options and their choices.
offered tabulex-cli --
for o in $("$cli" --help | options_of | grep -- '^--'); do
  has "$o" || fail "the program option $o is not offered"
done
offered tabulex-cli --completion ""
has bash || fail "--completion does not offer bash"
echo "completion offers all $count commands with their options"
