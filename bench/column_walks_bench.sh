#!/usr/bin/env bash
# Times the column walks over the whole text (bench/column_walks_bench.cpp) in this tree and, given
# an older checkout that is built (TREE/build), the same benchmark built against that tree, in one
# run, for figures before and after:
#   bench/column_walks_bench.sh [OLDER_TREE]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/bin/bench_column_walks ] || scripts/build.sh
if [ $# -ge 1 ]; then
  older=$(cd "$1" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  g++ -std=c++20 -O2 -DNDEBUG -I"$older/src" bench/column_walks_bench.cpp \
    "$older/build/src/libtabulex_ops.a" "$older/build/src/libtabulex_core.a" -lbenchmark -lzstd -licui18n -licuuc -lpthread \
    -o "$work/bench_before"
  echo "== before: $older"
  "$work/bench_before" --benchmark_filter="${FILTER:-.}"
fi
echo "== after: $PWD"
build/bin/bench_column_walks --benchmark_filter="${FILTER:-.}"
