#!/usr/bin/env bash
# The in-process targets of the colour reduction on every photograph of photo-set.sh, one
# core: 32 colours in 15 ms without dithering and 30 ms with Floyd-Steinberg, 256 colours in
# 40 ms without dithering and 60 ms with Jarvis-Judice-Ninke. Beside each warm time (the
# fastest of several benchmark runs) stands the same reduction in a fresh process (the fastest
# `reduction_ms` of as many runs of kanvista-chart reduce, taking turns with the benchmark:
# on a shared machine, as for the warm time, the least disturbed figure), and cold over warm,
# which should stay at most 1.3.
#
# Prints one row a picture and choice, tuning and held-out parts marked, then how many rows of
# each part meet each goal. Environment: CORE (the core to run on, the last one), REPEATS
# (benchmark runs and fresh processes a case, 5), PHOTOS (names to run, all by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=photo-set.sh
source "$top/tools/bench/photo-set.sh"
build="$top/build-bench"
core=${CORE:-$(($(nproc) - 1))}
repeats=${REPEATS:-5}

"$top/tools/dev/install-packages.sh" "${photo_packages[@]}" util-linux
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_BENCH=ON \
  -DKANVISTA_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target bench_reduction kanvista-chart >/dev/null
data="$build/data"
prepare_photos "$data" 2>/dev/null
work="$build/targets"
rm -rf "$work"
mkdir -p "$work"

mapfile -t names < <(photo_names)
# choice label, command-line indexes (colors dither), target ms.
choices=("32-none 2 6 15" "32-fs 2 0 30" "256-none 5 6 40" "256-jjn 5 3 60")
printf '%-8s %-13s %-9s %8s %8s %7s %6s %5s\n' part picture choice warm_ms cold_ms target \
  cold/wm met
for name in "${names[@]}"; do
  part=$(photo_part "$name")
  for choice in "${choices[@]}"; do
    read -r label colors dither target <<<"$choice"
    count=$((8 << colors))
    case_name="ReduceOne/$name/palette:6/colors:$count/dither:$dither"
    # Warm and cold runs take turns, so that a core that slows for a while (a shared virtual
    # machine) slows both alike.
    : >"$work/warm.txt"
    : >"$work/cold.txt"
    for ((i = 0; i < repeats; ++i)); do
      KANVISTA_BENCH_DATA="$data" taskset -c "$core" "$build/tools/bench/bench_reduction" \
        --benchmark_filter="^$case_name\$" --benchmark_min_time=0.2 \
        --benchmark_format=csv 2>/dev/null |
        awk -F, -v n="$case_name" '{ gsub(/"/, "", $1) } $1 == n { print $3 }' >>"$work/warm.txt"
      taskset -c "$core" "$build/app/kanvista-chart" reduce "$data/$name.bmp" --palette 6 \
        --colors "$colors" --dither "$dither" -o "$work/out.bmp" |
        awk '/^reduction_ms/ { print $2 }' >>"$work/cold.txt"
    done
    warm=$(sort -n "$work/warm.txt" | head -n1)
    cold=$(sort -n "$work/cold.txt" | head -n1)
    awk -v part="$part" -v name="$name" -v label="$label" -v warm="${warm:-0}" -v cold="$cold" \
      -v target="$target" 'BEGIN {
        printf "%-8s %-13s %-9s %8.1f %8.1f %7d %6.2f %5s\n", part, name, label, warm, cold,
               target, (warm > 0 ? cold / warm : 0), ((warm > 0 && warm <= target) ? "yes" : "no") }'
  done
done | tee "$work/table.txt"

echo
awk '{
  key = $1 " " $3; rows[key]++; if ($8 == "yes") met[key]++
  if (!(key in low) || $4 < low[key]) low[key] = $4
  if ($4 > high[key]) high[key] = $4
  part[$1]++; if ($7 <= 1.3) cheap[$1]++
}
END {
  for (k in rows) printf "%-18s warm %6.1f-%6.1f ms, target met %d/%d\n", k, low[k], high[k], met[k], rows[k]
  for (p in part) printf "%-18s cold <= 1.3 x warm %d/%d\n", p, cheap[p], part[p]
}' "$work/table.txt" | sort -r
