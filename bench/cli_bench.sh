#!/usr/bin/env bash
# Times tabulex-cli against the tools a user would otherwise pick, as whole processes, on a
# file of 1,000,000 lines of 80 characters, and reports the ratio of medians and peak memory.
#   bench/cli_bench.sh [RUNS]      (builds first if needed; RUNS defaults to 7)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
cli=build/bin/tabulex-cli
[ -x "$cli" ] || scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/input.txt

# 1,000 distinct random lines of 80 printable characters, repeated to a million lines.
(set +o pipefail; LC_ALL=C tr -dc 'A-Za-z0-9 ,.;:-' < /dev/urandom | fold -w 80 | head -n 1000 > "$work/pool.txt")
for _ in $(seq 1000); do cat "$work/pool.txt"; done > "$input"
size=$(stat -c %s "$input")
echo "input: $(wc -l < "$input") lines, $size bytes"

# median_seconds CMD...: runs the command $runs times (output to a file) and prints the median.
median_seconds() {
  local t
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e' -o "$work/time" "$@" > "$work/out" 2>/dev/null
    tail -n 1 "$work/time"
  done | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

peak_kb() {
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null 2>/dev/null
  awk -F': ' '/Maximum resident/ {print $2}' "$work/time"
}

compare() {
  local label=$1 target=$2; shift 2
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  "${ours[@]}" > "$work/ours.txt"
  "${theirs[@]}" > "$work/theirs.txt"
  if cmp -s "$work/ours.txt" "$work/theirs.txt"; then same="same output"; else same="OUTPUT DIFFERS"; fi
  local a b kb
  a=$(median_seconds "${ours[@]}")
  b=$(median_seconds "${theirs[@]}")
  kb=$(peak_kb "${ours[@]}")
  awk -v l="$label" -v a="$a" -v b="$b" -v kb="$kb" -v size="$size" -v t="$target" -v s="$same" 'BEGIN {
    printf "%-20s tabulex-cli %.3f s, %s %.3f s, ratio %.2f (target <= %s); peak %.0f MB = %.2f x input (target <= 6); %s\n",
      l, a, "other", b, (b > 0 ? a / b : 0), t, kb / 1024, kb * 1024 / size, s }'
}

compare delete-column 1.5 "$cli" delete-column --start 3 --end 6 "$input" -- cut --complement -c3-5 "$input"
compare insert-into-column - "$cli" insert-into-column --data XY --at 5 "$input" -- sed 's/^\(.\{4\}\)/\1XY/;t;s/$/XY/' "$input"

# --- Insert a Column, Insert Spread Sheet Delimiter, Copy/Move a Column, Replace in Column, Total ---

# --- Align, incrementing numbers and letters, concatenation, Add Row and Delete Row ---

# --- Lines per data, line data, sort, reverse, shuffle, replicate, duplicate and blank lines ---

# --- Insert CR, Replace Data with Data List, special routines, blank trimming, HTML tools, Read Me ---

# --- Find / Replace, Replace Special, Break Up File, Replace Byte in File ---
compare find-replace 1.0 "$cli" find-replace --find , --replace ';' --match-case "$input" -- sed 's/,/;/g' "$input"
compare replace-special 2.0 "$cli" replace-special --text ';' --token '{TAB}' "$input" -- \
  sh -c "LC_ALL=C tr ';' '\\t' < '$input'"

# The byte tools write their -o file; the peak memory must not grow with the file.
flat=$work/flat.dat
tr -d '\n' < "$input" > "$flat"
# byte_tool LABEL TARGET CHECK ours... -- theirs...: CHECK compares ours ($work/tool.out) with
# theirs ($work/out, the other tool's standard output).
byte_tool() {
  local label=$1 target=$2 check=$3; shift 3
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  "${ours[@]}"
  "${theirs[@]}" > "$work/out"
  if eval "$check"; then same="same output"; else same="OUTPUT DIFFERS"; fi
  local a b kb
  a=$(median_seconds "${ours[@]}")
  b=$(median_seconds "${theirs[@]}")
  kb=$(peak_kb "${ours[@]}")
  awk -v l="$label" -v a="$a" -v b="$b" -v kb="$kb" -v t="$target" -v s="$same" 'BEGIN {
    printf "%-20s tabulex-cli %.3f s, %s %.3f s, ratio %.2f (target <= %s); peak %.1f MB (constant); %s\n",
      l, a, "other", b, (b > 0 ? a / b : 0), t, kb / 1024, s }'
}
# fold ends its last record without a line break; Break Up File ends every full record with CR LF.
byte_tool break-up-file 1.0 \
  'cmp -s <(tr -d "\r" < "$work/tool.out") <(cat "$work/out"; printf "\n")' \
  "$cli" break-up-file --record-length 80 -o "$work/tool.out" "$flat" -- fold -b -w 80 "$flat"
byte_tool replace-byte-in-file 2.0 'cmp -s "$work/tool.out" "$work/out"' \
  "$cli" replace-byte-in-file --find '{Hex 3B}' --replace '{TAB}' -o "$work/tool.out" "$input" -- \
  sh -c "LC_ALL=C tr ';' '\\t' < '$input'"
