#!/usr/bin/env bash
# Opens metafiles our writers make in LibreOffice and compares what it draws with what wmf2svg
# and emf2svg-conv draw (the tests hold those to our own playback). LibreOffice is large, so it
# is not in packages.txt: install libreoffice-draw first.
#   tools/dev/compare-libreoffice.sh [FOLDER]
# FOLDER holds .wmf and .emf files; without it the symbols of kanvista-chart are written and a
# few of them compared. Prints one line a file: the RMSE of the two rasters (0 is identical,
# 1 is as different as can be).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
for tool in soffice wmf2svg emf2svg-conv rsvg-convert compare; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder=${1:-}
if [ -z "$folder" ]; then
  chart="$top/build-dev/app/kanvista-chart"
  [ -x "$chart" ] || { echo "build kanvista-chart in build-dev first, or name a folder" >&2; exit 1; }
  folder="$work/symbols"
  "$chart" symbols -o "$folder/wmf" >/dev/null
  "$chart" symbols -o "$folder/emf" --emf >/dev/null
  mkdir -p "$folder/pick"
  for name in 001B 010W 100B 256B; do
    cp "$folder/wmf/$name.wmf" "$folder/emf/$name.emf" "$folder/pick/"
  done
  folder="$folder/pick"
fi

for file in "$folder"/*.wmf "$folder"/*.emf; do
  [ -f "$file" ] || continue
  name=$(basename "$file")
  soffice --headless --convert-to png --outdir "$work/lo" "$file" >/dev/null 2>&1
  office="$work/lo/${name%.*}.png"
  case "$name" in
    *.wmf) wmf2svg -o "$work/$name.svg" "$file"
      # libwmf passes Windows-1251 text through as bytes.
      iconv -f CP1251 -t UTF-8 "$work/$name.svg" >"$work/$name.utf8.svg"
      svg="$work/$name.utf8.svg" ;;
    *) emf2svg-conv -i "$file" -o "$work/$name.svg"
      svg="$work/$name.svg" ;;
  esac
  size=$(identify -format '%wx%h' "$office")
  rsvg-convert -b white -w "${size%x*}" -h "${size#*x}" "$svg" -o "$work/$name.svg.png"
  convert "$office" -background white -alpha remove "$work/$name.lo.png"
  rmse=$(compare -metric RMSE "$work/$name.lo.png" "$work/$name.svg.png" null: 2>&1 | \
    sed 's/.*(\(.*\))/\1/')
  echo "$name: LibreOffice ${size} against the Debian reader: RMSE $rmse"
done
