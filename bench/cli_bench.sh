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
  if [ -n "${LIKE_JOB:-}" ]; then same="a like job, outputs not compared"
  elif cmp -s "$work/ours.txt" "$work/theirs.txt"; then same="same output"; else same="OUTPUT DIFFERS"; fi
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
compare all-capital-letters 2.0 "$cli" all-capital-letters "$input" -- bash -c 'LC_ALL=C tr a-z A-Z < "$0"' "$input"
compare delete-all-numerics 2.0 "$cli" delete-all-numerics "$input" -- bash -c 'LC_ALL=C tr -d 0-9 < "$0"' "$input"
compare truncate-blanks 2.0 "$cli" truncate-multiple-blanks "$input" -- bash -c 'LC_ALL=C tr -s " " < "$0"' "$input"
compare capitalize-word 1.0 "$cli" capitalize-first-letter --each word "$input" -- \
  env LC_ALL=C sed -E "s/.*/\L&/; s/(^|[\t \"'(.-])([a-z])/\1\u\2/g" "$input"
compare capitalize-sentence 1.0 "$cli" capitalize-first-letter --each sentence "$input" -- \
  perl -0777 -pe 's/(  |[.?!] |[.?!] ?\n)([a-z])/$1\u$2/g' "$input"
compare leading-blanks 1.0 "$cli" delete-leading-blanks "$input" -- env LC_ALL=C sed 's/^[[:cntrl:] ]*//' "$input"
compare trailing-blanks 1.0 "$cli" delete-trailing-blanks "$input" -- env LC_ALL=C sed 's/[[:cntrl:] ]*$//' "$input"
# Tags in every line, and one tag in ten lines spanning a line break.
awk 'NR%10==1 {print $0 "<a"; next} NR%10==2 {print "href=x>" $0; next}
     {print substr($0,1,10) "<b>" substr($0,11,20) "</b>" substr($0,31)}' "$input" > "$work/tagged.txt"
compare delete-html-tags 1.0 "$cli" delete-html-tags "$work/tagged.txt" -- perl -0777 -pe 's/<[^<>]*>//g' "$work/tagged.txt"
# The caret in column 41 of row 1: lines of 40, or of 39 when row 1 has a blank in column 40.
fold_width=40; [ "$(head -c 40 "$input" | tail -c 1)" = " " ] && fold_width=39
compare insert-cr 1.0 "$cli" insert-cr --column 41 "$input" -- \
  bash -c 'tr "\n" " " < "$0" | fold -w "$1"; echo' "$input" "$fold_width"
LIKE_JOB=1 compare read-me 1.0 "$cli" read-me --list-file /dev/null "$input" -- \
  bash -c 'grep -v "^	" "$0" | sed -E "s/(http|www)[^ ]*\.(html?|com)//Ig; s/[^.!?]\$/&.  /; /^ *\$/d; s/^[[:cntrl:] ]*//" |
           tr "\n" " " | fold -s -w 55' "$input"
seq 500000 | sed 's/^/R/' > "$work/list.txt"
compare replace-with-list 1.0 "$cli" replace-data-with-list --find a --list-file "$work/list.txt" "$input" -- \
  awk -v F=a 'NR == FNR {l[++n] = $0; next}
              {out = ""; s = $0; while (i < n && (p = index(s, F)) > 0) {out = out substr(s, 1, p - 1) l[++i]; s = substr(s, p + length(F))}
               print out s}' "$work/list.txt" "$input"
compare total-characters 1.0 "$cli" total-characters "$input" -- \
  env LC_ALL=C awk '{c += length($0); b += gsub(/ /, "")} END {print "Total Chr = " c; print "Total Blk = " b}' "$input"

# --- Find / Replace, Replace Special, Break Up File, Replace Byte in File ---
