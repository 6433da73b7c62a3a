# Shared by the command-line benchmarks (sourced): the input file and the two measurements.
# Expects $runs (how many runs a median takes) and $work (a scratch folder; bench_setup makes one).

# bench_setup: $cli (TABULEX_CLI, else the build's, built when missing), $before
# (TABULEX_CLI_BEFORE: another build to compare with, or empty) and $work, removed at the end.
bench_setup() {
  cli=${TABULEX_CLI:-build/bin/tabulex-cli}
  [ -x "$cli" ] || scripts/build.sh
  before=${TABULEX_CLI_BEFORE:-}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# make_input FILE LINES [WIDTH]: LINES lines of WIDTH (default 80) random printable characters,
# 1,000 distinct ones repeated.
make_input() {
  local file=$1 lines=$2 width=${3:-80}
  (set +o pipefail; LC_ALL=C tr -dc 'A-Za-z0-9 ,.;:-' < /dev/urandom | fold -w "$width" | head -n 1000 > "$work/pool.txt")
  for _ in $(seq $(( (lines + 999) / 1000 ))); do cat "$work/pool.txt"; done | head -n "$lines" > "$file"
}

# median_seconds CMD...: runs the command $runs times (output to a file) and prints the median.
median_seconds() {
  local t
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e' -o "$work/time" "$@" > "$work/out" 2>/dev/null
    tail -n 1 "$work/time"
  done | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# peak_kb CMD...: the command's peak resident memory in kB.
peak_kb() {
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null 2>/dev/null
  awk -F': ' '/Maximum resident/ {print $2}' "$work/time"
}
