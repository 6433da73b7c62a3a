#!/usr/bin/env bash
# Times the streamed commands of tabulex-cli against the same commands run over the whole text
# (TABULEX_WHOLE_TEXT=1) and against the standard tool, as whole processes, with peak memory;
# then the commands that need the whole text, with their peak memory against the input; then
# pipes a generated input of GB gigabytes (never stored) through delete-column and reports
# its peak memory.
#   bench/streaming_bench.sh [LINES [RUNS [GB [WIDTH]]]]
#   (defaults: 1000000 lines of 80 characters, 5 runs, 2 GB; GB 0 skips the pipe;
#   WHOLE_TEXT_ONLY=1 times the whole-text commands alone)
# With TABULEX_CLI_BEFORE naming another build of tabulex-cli, each streamed command is also timed
# with that one in the same run (a "before" column).
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
runs=${2:-5}
gigabytes=${3:-2}
width=${4:-80}
. bench/bench_lib.sh
bench_setup
input=$work/input.txt
make_input "$input" "$lines" "$width"
size=$(stat -c %s "$input")
echo "input: $(wc -l < "$input") lines, $size bytes"

peak_mb() {
  awk -v kb="$(peak_kb "$@")" 'BEGIN {printf "%.0f", kb / 1024}'
}

# compare LABEL ours... -- theirs...
compare() {
  local label=$1; shift
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  local whole streamed tool wholeMb streamedMb same earlier=""
  if [ -n "$before" ]; then
    earlier=$(median_seconds "$before" "${ours[@]:1}")
  fi
  TABULEX_WHOLE_TEXT=1 "${ours[@]}" > "$work/whole.txt"
  "${ours[@]}" > "$work/streamed.txt"
  if cmp -s "$work/whole.txt" "$work/streamed.txt"; then same="same bytes"; else same="STREAMED OUTPUT DIFFERS"; fi
  whole=$(TABULEX_WHOLE_TEXT=1 median_seconds "${ours[@]}")
  streamed=$(median_seconds "${ours[@]}")
  tool=$(median_seconds "${theirs[@]}")
  wholeMb=$(TABULEX_WHOLE_TEXT=1 peak_mb "${ours[@]}")
  streamedMb=$(peak_mb "${ours[@]}")
  awk -v l="$label" -v w="$whole" -v s="$streamed" -v t="$tool" -v wm="$wholeMb" -v sm="$streamedMb" -v same="$same" \
      -v b="$earlier" 'BEGIN {
    printf "%-22s whole %.3f s %5d MB | streamed %.3f s %4d MB | tool %.3f s | streamed/tool %.2f",
      l, w, wm, s, sm, t, (t > 0 ? s / t : 0)
    if (b != "") printf " | before %.3f s, before/tool %.2f", b, (t > 0 ? b / t : 0)
    printf " | %s\n", same }'
}

# WHOLE_TEXT_ONLY=1 skips the streamed commands and the pipe.
if [ -z "${WHOLE_TEXT_ONLY:-}" ]; then
compare delete-column "$cli" delete-column --start 3 --end 6 "$input" -- cut --complement -c3-5 "$input"
compare retain-column "$cli" retain-column --start 3 --end 6 "$input" -- cut -c3-5 "$input"
compare insert-into-column "$cli" insert-into-column --data XY --at 5 "$input" -- sed 's/^\(.\{4\}\)/\1XY/;t;s/$/XY/' "$input"
compare insert-delimiter "$cli" insert-delimiter --at 5 "$input" -- awk '{print substr($0,1,4) "\t" substr($0,5)}' "$input"
compare replace-line-per-data "$cli" replace-line-per-data --find abc --replace X "$input" -- sed '/abc/cX' "$input"
compare append-data "$cli" append-data --data XYZ "$input" -- sed 's/$/ XYZ/' "$input"
compare remove-markers "$cli" remove-markers "$input" -- sed 's/^[0-9][0-9]*-->//' "$input"
compare copy-column "$cli" copy-column --start 3 --end 6 --at 1 "$input" -- \
  bash -c 'paste -d "" <(cut -c3-5 "$1") "$1"' copy "$input"
compare truncate-blanks "$cli" truncate-multiple-blanks "$input" -- bash -c 'LC_ALL=C tr -s " " < "$0"' "$input"
compare all-capital-letters "$cli" all-capital-letters "$input" -- bash -c 'LC_ALL=C tr a-z A-Z < "$0"' "$input"
compare all-small-letters "$cli" all-small-letters "$input" -- bash -c 'LC_ALL=C tr A-Z a-z < "$0"' "$input"
compare capitalize-word "$cli" capitalize-first-letter --each word "$input" -- \
  env LC_ALL=C sed -E "s/.*/\L&/; s/(^|[\t \"'(.-])([a-z])/\1\u\2/g" "$input"
compare delete-all-letters "$cli" delete-all-letters "$input" -- bash -c 'LC_ALL=C tr -d a-zA-Z < "$0"' "$input"
compare delete-all-numerics "$cli" delete-all-numerics "$input" -- bash -c 'LC_ALL=C tr -d 0-9 < "$0"' "$input"
compare delete-all-specials "$cli" delete-all-special-characters "$input" -- bash -c 'LC_ALL=C tr -d "[:punct:]" < "$0"' "$input"
compare leading-blanks "$cli" delete-leading-blanks "$input" -- env LC_ALL=C sed 's/^[[:cntrl:] ]*//' "$input"
compare trailing-blanks "$cli" delete-trailing-blanks "$input" -- env LC_ALL=C sed 's/[[:cntrl:] ]*$//' "$input"
compare find-replace "$cli" find-replace --find ab --replace X --match-case "$input" -- sed 's/ab/X/g' "$input"
# The line filters: blank lines (spaces alone, as the command's rule), and a word of three
# letters from the first line, found in about one line in a thousand of the pool.
compare remove-blank-lines "$cli" remove-blank-lines "$input" -- env LC_ALL=C grep -v '^ *$' "$input"
head -n 1 "$input" | grep -o '[A-Za-z]\{3\}' | head -n 1 > "$work/items.txt"
compare delete-lines-per-data "$cli" delete-lines-per-data --list-file "$work/items.txt" "$input" -- \
  env LC_ALL=C grep -vF -f "$work/items.txt" "$input"
compare retain-lines-per-data "$cli" retain-lines-per-data --list-file "$work/items.txt" "$input" -- \
  env LC_ALL=C grep -F -f "$work/items.txt" "$input"
compare delete-lines-before "$cli" delete-lines-per-data --list-file "$work/items.txt" --before "$input" -- \
  env LC_ALL=C awk -v w="$(cat "$work/items.txt")" 'NR > 1 && index($0, w) == 0 {print p} {p = $0} END {if (NR) print p}' "$input"
# A list of a thousand entries, used from the top down.
seq 1000 | sed 's/^/entry /' > "$work/list.txt"
compare replace-data-with-list "$cli" replace-data-with-list --find ab --list-file "$work/list.txt" "$input" -- \
  awk 'NR == FNR {l[++k] = $0; next} {out = ""; s = $0; while (i < k && (p = index(s, "ab")) > 0) {
    out = out substr(s, 1, p - 1) l[++i]; s = substr(s, p + 2) } print out s}' "$work/list.txt" "$input"
compare replace-in-column "$cli" replace-in-column --find ab --replace b --start 1 --end 41 "$input" -- \
  awk '{b = substr($0, 1, 40); while (gsub(/ab/, "b", b)); print b substr($0, 41)}' "$input"
# A data block as long as the text.
seq "$lines" | sed 's/.*/XY/' > "$work/block.txt"
compare insert-column "$cli" insert-column --block-file "$work/block.txt" --at 5 "$input" -- \
  bash -c 'paste -d "" <(cut -c1-4 "$1") "$2" <(cut -c5- "$1")' insert "$input" "$work/block.txt"
compare capitalize-sentence "$cli" capitalize-first-letter --each sentence "$input" -- \
  env LC_ALL=C sed -E 's/([.?!] |  )([a-z])/\1\u\2/g' "$input"
fi

# The commands that need the whole text: time, peak memory and its ratio to the input (target:
# at most 2.0 where the text stays in the compact store). The reorderings are checked against
# their run over the decoded lines (TABULEX_WHOLE_TEXT=1), sort is timed against sort -f.
# whole_text LABEL [TOOL...] -- ours...
whole_text() {
  local label=$1; shift
  local theirs=() ours
  while [ "$1" != "--" ]; do theirs+=("$1"); shift; done
  shift
  ours=("$@")
  local seconds kb tool=0 same=""
  if [ "${ours[1]}" = sort ] || [ "${ours[1]}" = reverse-order ] || [ "${ours[1]}" = shuffle-data ]; then
    LC_ALL=C TABULEX_WHOLE_TEXT=1 "${ours[@]}" > "$work/whole.txt"
    LC_ALL=C "${ours[@]}" > "$work/stored.txt"
    if cmp -s "$work/whole.txt" "$work/stored.txt"; then same="same bytes as over the lines"; else same="OUTPUT DIFFERS FROM THE RUN OVER THE LINES"; fi
  fi
  seconds=$(LC_ALL=C median_seconds "${ours[@]}")
  kb=$(LC_ALL=C peak_kb "${ours[@]}")
  [ ${#theirs[@]} -eq 0 ] || tool=$(LC_ALL=C median_seconds "${theirs[@]}")
  awk -v l="$label" -v s="$seconds" -v kb="$kb" -v size="$size" -v t="$tool" -v same="$same" 'BEGIN {
    printf "%-22s %.3f s, peak %5.0f MB = %.2f x input", l, s, kb / 1024, kb * 1024 / size
    if (t > 0) printf " | tool %.3f s, ratio %.2f", t, s / t
    printf "%s\n", (same != "" ? " | " same : "") }'
}
printf '%s\n' "$(head -n 1 "$input" | grep -o '[A-Za-z]\{3\}' | head -n 1)" > "$work/items.txt"
half=$(( $(wc -l < "$input") / 2 ))
whole_text sort sort -f "$input" -- "$cli" sort "$input"
whole_text sort-descending sort -f -r "$input" -- "$cli" sort --descending "$input"
whole_text reverse-order tac "$input" -- "$cli" reverse-order "$input"
whole_text shuffle-data -- "$cli" shuffle-data --lower-row $((half + 1)) "$input"
whole_text align-columns -- "$cli" align-columns "$input"
whole_text remove-blank-lines grep -v '^ *$' "$input" -- "$cli" remove-blank-lines "$input"
whole_text delete-lines-per-data grep -vF -f "$work/items.txt" "$input" -- \
  "$cli" delete-lines-per-data --list-file "$work/items.txt" "$input"

# Short rows with mixed breaks (MIXED_ROWS rows of 8 characters, default 10,000,000; 43 % CR LF,
# the rest LF): each row takes its own break along by its row number, so a reordering costs about
# what it costs over breaks all alike (the same text with LF only, timed beside it). With
# TABULEX_CLI_BEFORE, that build is timed too.
mixed_rows=${MIXED_ROWS:-10000000}
mixed=$work/mixed.txt
awk -v n="$mixed_rows" 'BEGIN { srand(1); for (i = 0; i < n; i++)
  printf "%08d%s", (i * 7919) % 100000000, (rand() < 0.43 ? "\r\n" : "\n") }' > "$mixed"
tr -d '\r' < "$mixed" > "$work/lf.txt"
mixed_breaks() {
  local label=$1; shift
  local seconds kb lf lfKb earlier="" earlierKb="" same
  LC_ALL=C TABULEX_WHOLE_TEXT=1 "$cli" "$@" "$mixed" > "$work/whole.txt"
  LC_ALL=C "$cli" "$@" "$mixed" > "$work/stored.txt"
  if cmp -s "$work/whole.txt" "$work/stored.txt"; then same="same bytes as over the lines"; else same="OUTPUT DIFFERS FROM THE RUN OVER THE LINES"; fi
  seconds=$(LC_ALL=C median_seconds "$cli" "$@" "$mixed")
  kb=$(LC_ALL=C peak_kb "$cli" "$@" "$mixed")
  lf=$(LC_ALL=C median_seconds "$cli" "$@" "$work/lf.txt")
  lfKb=$(LC_ALL=C peak_kb "$cli" "$@" "$work/lf.txt")
  if [ -n "$before" ]; then
    earlier=$(LC_ALL=C median_seconds "$before" "$@" "$mixed")
    earlierKb=$(LC_ALL=C peak_kb "$before" "$@" "$mixed")
  fi
  awk -v l="$label" -v s="$seconds" -v kb="$kb" -v f="$lf" -v fkb="$lfKb" -v b="$earlier" -v bkb="$earlierKb" \
      -v same="$same" 'BEGIN {
    printf "mixed breaks %-16s %.3f s, peak %4.0f MB | LF only %.3f s, %4.0f MB", l, s, kb / 1024, f, fkb / 1024
    if (b != "") printf " | before %.3f s, %4.0f MB", b, bkb / 1024
    printf " | %s\n", same }'
}
echo "mixed breaks: $mixed_rows rows of 8 characters, $(grep -c $'\r' "$mixed") with CR LF"
mixed_breaks reverse-order reverse-order
mixed_breaks shuffle-data shuffle-data --lower-row $((mixed_rows / 2 + 1))
mixed_breaks sort sort

# A generated input piped through delete-column, never stored: the peak memory must not grow.
pipe_peak() {
  local gb=$1
  /usr/bin/time -v -o "$work/time" bash -c \
    "yes '$(head -n 1 "$input")' | head -c $((gb << 30)) | '$cli' delete-column --start 3 --end 6 | wc -c > /dev/null"
  awk -F': ' '/Maximum resident/ {printf "%.0f", $2 / 1024}' "$work/time"
}
[ "$gigabytes" -gt 0 ] && [ -z "${WHOLE_TEXT_ONLY:-}" ] || exit 0
start=$(date +%s.%N)
mb=$(pipe_peak "$gigabytes")
end=$(date +%s.%N)
awk -v g="$gigabytes" -v m="$mb" -v s="$start" -v e="$end" 'BEGIN {
  printf "%d GB through a pipe, delete-column: %.1f s, peak %d MB (the largest process of the pipeline)\n", g, e - s, m }'
