#!/usr/bin/env bash
# Colour reduction against ImageMagick 6 and pngquant on the photographs of photo-set.sh, as
# whole processes from picture file to picture file on one core, the three tools interleaved
# in each round. Every choice of the optimised palette at 8, 32 and 256 colours: no
# dithering and the six kernels. ImageMagick and pngquant have no kernel but
# Floyd-Steinberg, which stands for them beside each of ours.
#
# Prints one table: per picture and choice the median times (ms) of ours, ImageMagick's and
# pngquant's, ImageMagick's time over ours, and the mean and blurred CIE76 errors of the
# three results (quant_metrics.py); then, for the tuning and the held-out part, how many rows
# meet each goal.
#
# Usage: compare-reduction.sh [METRICS_SCRIPT]; by default ../shared/tools/quant_metrics.py
# beside the repository, or KANVISTA_QUANT_METRICS. Environment: REPEATS (rounds, 5), CORE
# (the core to run on, the last one), PHOTOS (names to run, all by default), KERNELS (for
# instance "none fs", all by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
metrics=${1:-${KANVISTA_QUANT_METRICS:-$top/../shared/tools/quant_metrics.py}}
[ -f "$metrics" ] || { echo "no metrics script at $metrics" >&2; exit 2; }
# shellcheck source=photo-set.sh
source "$top/tools/bench/photo-set.sh"
build="$top/build-bench"
repeats=${REPEATS:-5}
core=${CORE:-$(($(nproc) - 1))}

"$top/tools/dev/install-packages.sh" "${photo_packages[@]}" python3-numpy pngquant util-linux
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_BENCH=ON \
  -DKANVISTA_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target kanvista-chart process_time >/dev/null
chart="$build/app/kanvista-chart"
process_time="$build/tools/bench/process_time"
data="$build/data"
prepare_photos "$data" 2>/dev/null
work="$build/compare"
rm -rf "$work"
mkdir -p "$work"

mapfile -t names < <(photo_names)
kernels=(none fs stucki sierra jjn sa burkes)
[ -n "${KERNELS:-}" ] && read -r -a kernels <<<"$KERNELS"
counts=(8 32 256)

# dither index of our command line; ImageMagick's and pngquant's nearest equivalent.
dither_index() {
  case $1 in none) echo 6 ;; fs) echo 0 ;; stucki) echo 1 ;; sierra) echo 2 ;; jjn) echo 3 ;;
    sa) echo 4 ;; burkes) echo 5 ;; esac
}
theirs_of() { [ "$1" = none ] && echo none || echo fs; }
color_index() { case $1 in 8) echo 0 ;; 32) echo 2 ;; 256) echo 5 ;; esac; }

# Appends the wall time in ms of the command, pinned to the core, to the file $1; what the
# command prints goes to $1.out. The timer spawns the command itself: a fork of this shell and
# a taskset in front of it cost 1.0-1.7 ms a process, the same for every tool.
timed() {
  local file=$1
  shift
  "$process_time" "$core" "$file" "$@"
}

for ((round = 1; round <= repeats; ++round)); do
  for name in "${names[@]}"; do
    original="$data/$name.bmp"
    for colors in "${counts[@]}"; do
      for kernel in "${kernels[@]}"; do
        timed "$work/$name-$colors-$kernel-ours.ms" "$chart" reduce "$original" --palette 6 \
          --colors "$(color_index "$colors")" --dither "$(dither_index "$kernel")" \
          -o "$work/$name-$colors-$kernel-ours.bmp"
      done
      for kernel in none fs; do
        if [ "$kernel" = none ]; then imdither=None pqdither=--nofs; else imdither=FloydSteinberg pqdither=""; fi
        timed "$work/$name-$colors-$kernel-im.ms" "$im_convert" "$original" -dither "$imdither" \
          -colors "$colors" "$work/$name-$colors-$kernel-im.bmp"
        # shellcheck disable=SC2086
        timed "$work/$name-$colors-$kernel-pq.ms" pngquant $pqdither --force --output \
          "$work/$name-$colors-$kernel-pq.png" "$colors" "$data/$name.png"
      done
    done
  done
done

# The errors after the timing, on every core but the measuring one.
for name in "${names[@]}"; do
  for colors in "${counts[@]}"; do
    for kernel in "${kernels[@]}"; do echo "$name $colors-$kernel-ours.bmp"; done
    for kernel in none fs; do echo "$name $colors-$kernel-im.bmp"; echo "$name $colors-$kernel-pq.png"; done
  done
done | xargs -P "$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))" -n 2 sh -c \
  '/usr/bin/python3 "$0" "'"$data"'/$1.bmp" "'"$work"'/$1-$2" | awk "{print \$3, \$6}" >"'"$work"'/$1-$2.err"' \
  "$metrics"

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Our columns: the whole process, and the reduction alone inside it (a cold process: its
# first reduction), medians. Set beside the benchmark's warm time it shows what a fresh
# process costs.
printf '%-8s %-13s %-10s %7s %7s %7s %7s %6s   %-17s  %-17s\n' part picture choice ours_ms \
  cold_ms im_ms pq_ms im/ours "mean dE ours/im/pq" "blur dE ours/im/pq"
for name in "${names[@]}"; do
  part=$(photo_part "$name")
  for colors in "${counts[@]}"; do
    for kernel in "${kernels[@]}"; do
      t=$(theirs_of "$kernel")
      read -r om ob <"$work/$name-$colors-$kernel-ours.bmp.err"
      read -r im ib <"$work/$name-$colors-$t-im.bmp.err"
      read -r pm pb <"$work/$name-$colors-$t-pq.png.err"
      ot=$(median "$work/$name-$colors-$kernel-ours.ms")
      awk '/^reduction_ms/ { print $2 }' "$work/$name-$colors-$kernel-ours.ms.out" >"$work/cold.ms"
      ct=$(median "$work/cold.ms")
      it=$(median "$work/$name-$colors-$t-im.ms")
      pt=$(median "$work/$name-$colors-$t-pq.ms")
      awk -v part="$part" -v name="$name" -v choice="$colors-$kernel" -v ot="$ot" -v ct="$ct" \
        -v it="$it" -v pt="$pt" -v om="$om" -v im="$im" -v pm="$pm" -v ob="$ob" -v ib="$ib" \
        -v pb="$pb" \
        'BEGIN { printf "%-8s %-13s %-10s %7.1f %7.1f %7.1f %7.1f %6.1f   %.2f/%.2f/%.2f  %.2f/%.2f/%.2f\n",
                 part, name, choice, ot, ct, it, pt, it / ot, om, im, pm, ob, ib, pb }'
    done
  done
done | tee "$work/table.txt"

# Goals: ten times shorter than ImageMagick at 32 colours without dithering and six times at
# every choice; no dithered blurred error above ImageMagick's; no dithered mean error above
# ImageMagick's dithered one; without dithering, no mean error above ImageMagick's.
echo
awk '{
  split($9, m, "/"); split($10, b, "/");
  rows[$1]++
  if ($3 == "32-none") { n10[$1]++; if ($8 >= 10) ok10[$1]++ }
  if ($8 >= 6) ok6[$1]++
  if ($3 ~ /none$/) { nn[$1]++; if (m[1] <= m[2]) okmean[$1]++ }
  else { nd[$1]++; if (b[1] <= b[2]) okblur[$1]++; if (m[1] <= m[2]) okdmean[$1]++ }
}
END {
  for (p in rows)
    printf "%-8s x10 at 32-none %d/%d, x6 %d/%d, dithered blur <= IM %d/%d, dithered mean <= IM %d/%d, undithered mean <= IM %d/%d\n",
      p, ok10[p], n10[p], ok6[p], rows[p], okblur[p], nd[p], okdmean[p], nd[p], okmean[p], nn[p]
}' "$work/table.txt" | sort -r
