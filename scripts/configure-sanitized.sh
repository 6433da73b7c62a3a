#!/usr/bin/env bash
# Configures build-fuzz, the sanitized build that the fuzzing and the sanitized unit tests share:
# clang-16, AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's coverage over every
# library, the classes' invariants checked, no window. The libraries are built once for both.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DTABULEX_FUZZ=ON -DTABULEX_BUILD_UI=OFF -DTABULEX_BUILD_TESTS=ON "${launcher[@]}" >/dev/null
