#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang-16 with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the engine and the command line's commands, not the window:
# scripts/configure-sanitized.sh) and runs each for its share of SECONDS (default 60 in all).
# Any finding fails the run: the input that failed is printed and kept in
# build-fuzz/findings/TARGET/. Each target starts from the seeds in fuzz/corpus/TARGET and the
# kept failures in fuzz/regressions/TARGET; what it learns stays in build-fuzz/corpus/TARGET
# for the next run.
#
# With FUZZ_SEED=N the run is repeatable: libFuzzer's random source starts from N and the run
# starts from the kept seeds alone (what it learns goes to a scratch corpus emptied first), so a
# longer run with the same seed goes through the inputs of a shorter one and more. CI uses this.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 4)); then
  echo "usage: scripts/fuzz.sh [SECONDS]   (at least 4; default 60)" >&2
  exit 2
fi

scripts/deps.sh
scripts/configure-sanitized.sh

# target:weight; the commands' target gets half of the time.
targets=(text_round_trip:1 rtf_reader:1 option_parsing:1 command:3)
names=()
for t in "${targets[@]}"; do names+=("fuzz_${t%%:*}"); done
cmake --build build-fuzz --target "${names[@]}" -- -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
total_weight=0
for t in "${targets[@]}"; do total_weight=$((total_weight + ${t##*:})); done
failed=()
summary=()
for t in "${targets[@]}"; do
  name=${t%%:*}
  share=$((seconds * ${t##*:} / total_weight))
  ((share >= 1)) || share=1
  learned="build-fuzz/corpus/$name"
  seed=()
  if [ -n "${FUZZ_SEED:-}" ]; then
    learned="build-fuzz/corpus-seeded/$name"
    rm -rf "$learned"
    seed=(-seed="$FUZZ_SEED")
  fi
  mkdir -p "$learned" "build-fuzz/findings/$name"
  rm -f "build-fuzz/findings/$name"/*  # only this run's findings are shown
  seeds=()
  for d in "fuzz/corpus/$name" "fuzz/regressions/$name"; do [ -d "$d" ] && seeds+=("$d"); done
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  log="build-fuzz/findings/$name.log"
  echo "== fuzz_$name for ${share} s"
  status=0
  "build-fuzz/bin/fuzz_$name" -max_total_time="$share" -timeout=20 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$name/" "${seed[@]}" "${dict[@]}" "$learned" "${seeds[@]}" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
  summary+=("fuzz_$name: ${runs:-?} executions, coverage ${cov:-?} edges")
  if ((status != 0)); then
    failed+=("$name")
    grep -E "FUZZ FAILURE|ERROR: |runtime error|SUMMARY|deadly signal|Test unit written" "$log" | head -20 || true
    for f in "build-fuzz/findings/$name"/*; do
      [ -f "$f" ] || continue
      echo "-- failing input $f ($(stat -c %s "$f") bytes):"
      od -An -c "$f" | head -40
    done
    echo "   (the whole log: $log)"
  fi
done
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}" >&2
fi
echo "fuzzing: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
