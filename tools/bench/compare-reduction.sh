#!/usr/bin/env bash
# Colour reduction against ImageMagick (and pngquant) on the same 800 x 800 photographs, as
# whole processes from picture file to picture file: time, mean CIE76 colour error at 8, 32
# and 256 colours without dithering, and the error after a one-pixel blur with
# Floyd-Steinberg. The error measures come from quant_metrics.py, whose path is the first
# argument or KANVISTA_QUANT_METRICS, by default ../shared/tools/quant_metrics.py beside
# the repository.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
metrics=${1:-${KANVISTA_QUANT_METRICS:-$top/../shared/tools/quant_metrics.py}}
[ -f "$metrics" ] || { echo "no metrics script at $metrics" >&2; exit 2; }
build="$top/build-bench"

"$top/tools/dev/install-packages.sh" mate-backgrounds imagemagick python3-numpy pngquant
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVISTA_BENCH=ON \
  -DKANVISTA_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target kanvista-chart >/dev/null
chart="$build/app/kanvista-chart"

work="$build/compare"
mkdir -p "$work"
photos=/usr/share/backgrounds/mate/nature
pictures=(FreshFlower LadyBird Garden Storm)
for photo in "${pictures[@]}"; do
  [ -f "$work/$photo.bmp" ] && continue
  convert "$photos/$photo.jpg" -resize '800x800^' -gravity center -extent 800x800 \
    -type TrueColor "BMP3:$work/$photo.bmp"
  convert "$work/$photo.bmp" "$work/$photo.png"
done

# Milliseconds of wall time of the command, the fastest of three runs.
best_ms() {
  local best=""
  for _ in 1 2 3; do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

# mean_dE76 and blur_dE76 of a result against its original.
errors() { /usr/bin/python3 "$metrics" "$1" "$2" | awk '{print $3, $6}'; }

printf '%-12s %-10s %-12s %8s %8s %8s\n' picture mode tool ms mean_dE blur_dE
for photo in "${pictures[@]}"; do
  original="$work/$photo.bmp"
  for mode in 8 32 256 32fs; do
    colors=${mode%fs}
    case $colors in 8) index=0 ;; 32) index=2 ;; 256) index=5 ;; esac
    if [ "$mode" = 32fs ]; then dither=0 imdither=FloydSteinberg pqdither=""
    else dither=6 imdither=None pqdither=--nofs; fi

    ours="$work/$photo-$mode-kanvista.bmp"
    ms=$(best_ms "$chart" reduce "$original" --palette 6 --colors "$index" --dither "$dither" \
      -o "$ours")
    printf '%-12s %-10s %-12s %8s %8s %8s\n' "$photo" "$mode" kanvista "$ms" $(errors "$original" "$ours")

    theirs="$work/$photo-$mode-imagemagick.bmp"
    ms=$(best_ms convert "$original" -dither "$imdither" -colors "$colors" "$theirs")
    printf '%-12s %-10s %-12s %8s %8s %8s\n' "$photo" "$mode" imagemagick "$ms" $(errors "$original" "$theirs")

    quant="$work/$photo-$mode-pngquant.png"
    ms=$(best_ms pngquant $pqdither --force --output "$quant" "$colors" "$work/$photo.png")
    printf '%-12s %-10s %-12s %8s %8s %8s\n' "$photo" "$mode" pngquant "$ms" $(errors "$original" "$quant")
  done
done
