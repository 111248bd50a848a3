#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them; extra arguments go to each
# (for example --benchmark_filter=Match).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_TESTS=OFF \
  -DKANVISTA_BENCH=ON >/dev/null
cmake --build "$build" -j4
for bench in "$build"/tools/bench/bench_*; do
  if [ -f "$bench" ] && [ -x "$bench" ]; then "$bench" "$@"; fi
done
