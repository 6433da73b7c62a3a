#!/bin/bash
# Peak memory of the whole-text and reordering commands, as a multiple of the input's size:
#   bench/memory_bench.sh [TABULEX_CLI] [FILE...]
# Each command runs once per file with -o to a temporary file; the figure is the process's
# maximum resident set (GNU time) divided by the file's size. Without files, two are made:
# 1,000,000 rows of 80 characters (blank-separated fields) and 10,000,000 rows of 8.
set -euo pipefail
cli=${1:-build/bin/tabulex-cli}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    awk 'BEGIN { srand(7); for (i = 0; i < 1000000; i++) { s = ""; for (k = 0; k < 8; k++) s = s sprintf("w%d%05d ", k, int(rand() * 99999)); print substr(s, 1, 79) } }' > "$work/1M x 80"
    awk 'BEGIN { srand(8); for (i = 0; i < 10000000; i++) printf "%07d\n", int(rand() * 9999999) }' > "$work/10M x 8"
    files=("$work/1M x 80" "$work/10M x 8")
fi
printf 'tea\ncoffee\n' > "$work/list"
printf 'one\ntwo\n' > "$work/block"
commands=(
    "align-columns"
    "vertical-concat --lower-row 500001"
    "horizontal-concat --rows 2"
    "insert-numbers --at 1"
    "insert-letters --at 1"
    "mark-duplicate-lines"
    "sort"
    "sort --start 3"
    "reverse-order"
    "reverse-order --start 3"
    "shuffle-data --lower-row 500001"
    "replicate-data --copies 2"
    "add-row --block-file $work/block --every 3"
    "delete-row --first-row 2 --every 3"
    "insert-cr --column 60"
    "html-realign"
    "strip-out-data --start-data 1 --end-data 2"
    "insert-lines-per-data --list-file $work/list"
    "replace-in-column --start 1 --end 20 --find 1 --replace 23"
    "total-column --start 1 --end 4"
)
printf '%-55s' "command"
for f in "${files[@]}"; do printf '%16s' "$(basename "$f")"; done
printf '\n'
for c in "${commands[@]}"; do
    printf '%-55s' "${c//$work\//}"
    out=(-o "$work/out")
    [[ $c == total-* ]] && out=()  # a total prints a message, no text
    for f in "${files[@]}"; do
        size=$(stat -c %s "$f")
        # shellcheck disable=SC2086
        if /usr/bin/time -o "$work/time" -f '%M' "$cli" $c "$f" "${out[@]}" >/dev/null 2>"$work/err"; then
            kb=$(tail -1 "$work/time")
            awk -v kb="$kb" -v size="$size" 'BEGIN { printf "%8.2f (%5.0fM)", kb * 1024 / size, kb / 1024 }'
        else
            printf '%16s' "failed"
        fi
    done
    printf '\n'
done
