#!/usr/bin/env bash
# Builds the unit tests of the engine (core, ops, files) and of the command line, with the
# tabulex-cli they run, in build-fuzz: the sanitized build the fuzzing uses (AddressSanitizer,
# UndefinedBehaviorSanitizer, the classes' invariants checked). Then runs them there. Every
# sanitizer report, from a test program or from a tabulex-cli a test started, is written to
# build-fuzz/sanitizer-reports/ and fails the run, whatever the test made of the exit code.
# Tests that cannot run under the sanitizers (they limit the address space, which the
# sanitizers' shadow memory exceeds) skip themselves, saying so, as TABULEX_SANITIZED_TESTS is
# set. JOBS=N sets the build's and the tests' parallelism (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
start=$SECONDS
scripts/deps.sh
scripts/configure-sanitized.sh
cmake --build build-fuzz --target tests_core tests_ops tests_files tests_cli tabulex-cli -- -j"$jobs"
built=$SECONDS

reports="$PWD/build-fuzz/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export TABULEX_SANITIZED_TESTS=1 QT_QPA_PLATFORM=offscreen
# handle_abort: a broken invariant (an abort) is reported as well.
export ASAN_OPTIONS="detect_leaks=1:handle_abort=1:log_path=$reports/asan:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan:${UBSAN_OPTIONS:-}"
status=0
ctest --test-dir build-fuzz -L '^tests_(core|ops|files|cli)$' --output-on-failure -j"$jobs" || status=$?
found=("$reports"/*)
if [ -e "${found[0]}" ]; then
  echo "sanitizer reports (${#found[@]}):" >&2
  for f in "${found[@]}"; do
    echo "-- $f" >&2
    head -60 "$f" >&2
  done
  status=1
fi
echo "sanitized tests: built in $((built - start)) s, ran in $((SECONDS - built)) s"
exit "$status"
