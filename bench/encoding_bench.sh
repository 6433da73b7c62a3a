#!/usr/bin/env bash
# The streamed commands over UTF-8 text whose first row is not ASCII: a file of MB megabytes
# (from INPUT, from standard input redirected and from a pipe) through a few streamed commands,
# with time and peak memory; then one long line of LONG megabytes after such a row (the reading
# ahead that decides the encoding must stay linear in it).
#   bench/encoding_bench.sh [MB [LONG [RUNS]]]   (defaults: 400 MB, 160 MB, 1 run)
# With TABULEX_CLI_BEFORE naming another build of tabulex-cli, each run is also made with that one.
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-400}
long=${2:-160}
runs=${3:-1}
. bench/bench_lib.sh
bench_setup

input=$work/utf8.txt
row='café line text 12345 abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij'
(set +o pipefail; yes "$row" | head -c $((megabytes << 20)) > "$input")
longInput=$work/long.txt
{ printf 'é first\n'; head -c $((long << 20)) /dev/zero | tr '\0' x; printf '\nlast\n'; } > "$longInput"
echo "input: $(stat -c %s "$input") bytes of UTF-8 rows (\"$row\"); long line: $(stat -c %s "$longInput") bytes"

# measure LABEL CLI ARGS... : "T s, M MB" for INPUT as a file, < file and through cat |.
measure() {
  local label=$1 program=$2; shift 2
  local file redirected piped
  file=$(median_seconds "$program" "$@" "$input")
  file="$file s, $(awk -v kb="$(peak_kb "$program" "$@" "$input")" 'BEGIN {printf "%.0f", kb / 1024}') MB"
  /usr/bin/time -f '%e %M' -o "$work/time" "$program" "$@" < "$input" > /dev/null
  redirected=$(awk '{printf "%s s, %.0f MB", $1, $2 / 1024}' "$work/time")
  /usr/bin/time -f '%e %M' -o "$work/time" bash -c 'cat "$1" | "${@:2}" > /dev/null' pipe "$input" "$program" "$@"
  piped=$(awk '{printf "%s s, %.0f MB", $1, $2 / 1024}' "$work/time")
  printf '%-24s file %-16s < file %-16s | pipe %s\n' "$label" "$file" "$redirected" "$piped"
}

for program in "$cli" ${before:+"$before"}; do
  name=$([ "$program" = "$cli" ] && echo now || echo before)
  measure "delete-column" "$program" delete-column --start 2 --end 4
  measure "all-capital-letters" "$program" all-capital-letters
  measure "find-replace (ASCII)" "$program" find-replace --find line --replace row
  measure "insert-into-column é" "$program" insert-into-column --data é --at 3
  # A build without --encoding skips the declared run.
  if "$program" delete-column --help | grep -q -- --encoding; then
    measure "delete-column utf-8" "$program" delete-column --start 2 --end 4 --encoding utf-8
  fi
  echo "  ($name: $program)"
done

# A long line after a row that is not ASCII.
for program in "$cli" ${before:+"$before"}; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$program" delete-column --start 2 --end 4 "$longInput" > /dev/null
  awk -v l="$long" -v p="$program" '{printf "one line of %d MB after a non-ASCII row, delete-column: %s s, %.0f MB peak (%s)\n", l, $1, $2 / 1024, p}' "$work/time"
done
