#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in build-bench/ (Release), prepares the
# 800 x 800 photographs in build-bench/data and runs every benchmark program.
# Extra arguments go to each program (--benchmark_filter=Jpeg, --benchmark_repetitions=5).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-bench"

# shellcheck source=photo-set.sh
source "$top/tools/bench/photo-set.sh"
"$top/tools/dev/install-packages.sh" "${photo_packages[@]}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_BENCH=ON \
  -DKANVISTA_TESTS=OFF
cmake --build "$build" -j4 --target kanvista_benchmarks

data="$build/data"
prepare_photos "$data" 2>/dev/null

export KANVISTA_BENCH_DATA="$data"
# Every benchmark runs on one thread. Five repetitions each; on a shared machine the
# fastest (the _min line) is the least disturbed figure.
for program in "$build"/tools/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
done
