#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in build-bench/ (Release), prepares the
# 800 x 800 photographs in build-bench/data and runs every benchmark program.
# Extra arguments go to each program (--benchmark_filter=Jpeg, --benchmark_repetitions=5).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-bench"

# The photographs come from the desktop backgrounds package, cut to 800 x 800 by ImageMagick.
"$top/tools/dev/install-packages.sh" mate-backgrounds imagemagick
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_BENCH=ON \
  -DKANVISTA_TESTS=OFF
cmake --build "$build" -j4 --target kanvista_benchmarks

data="$build/data"
mkdir -p "$data"
photos=/usr/share/backgrounds/mate/nature
for photo in FreshFlower Garden LadyBird Storm; do
  [ -f "$data/$photo.jpg" ] && [ -f "$data/$photo.bmp" ] && [ -f "$data/$photo.gif" ] && continue
  convert "$photos/$photo.jpg" -resize '800x800^' -gravity center -extent 800x800 \
    -quality 90 "$data/$photo.jpg"
  convert "$data/$photo.jpg" -type TrueColor "BMP3:$data/$photo.bmp"
  convert "$data/$photo.jpg" -colors 256 "$data/$photo.gif"
done

export KANVISTA_BENCH_DATA="$data"
# Every benchmark runs on one thread. Five repetitions each; on a shared machine the
# fastest (the _min line) is the least disturbed figure.
for program in "$build"/tools/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
done
