#!/usr/bin/env bash
# Opens metafiles our writers make in LibreOffice and compares what it draws with what wmf2svg
# and emf2svg-conv draw (the tests hold those to our own playback). LibreOffice is large, so it
# is not in packages.txt; the script installs libreoffice-draw when it is missing.
#   tools/dev/compare-libreoffice.sh [FOLDER]
# FOLDER holds .wmf and .emf files; without it the seed files of the metafile fuzz target
# (shapes, Cyrillic text, a chart of cells, a WMF wider than 16 bits) and a few symbols that
# kanvista-chart writes are compared. Prints one line a file: the RMSE of the two rasters (0 is identical,
# 1 is as different as can be).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/tools/dev/install-packages.sh" libreoffice-draw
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
  for name in 001B 100B 256B; do
    cp "$folder/wmf/$name.wmf" "$folder/emf/$name.emf" "$folder/pick/"
  done
  cp "$top"/tools/fuzz/corpus/metafile/*.[we]mf "$folder/pick/"
  folder="$folder/pick"
fi

mkdir -p "$work/in" "$work/lo"
for file in "$folder"/*.wmf "$folder"/*.emf; do
  [ -f "$file" ] || continue
  name=$(basename "$file")
  extension=${name##*.}
  # LibreOffice names its output after the input without the extension.
  input="$work/in/${name%.*}_$extension.$extension"
  cp "$file" "$input"
  soffice --headless --convert-to png --outdir "$work/lo" "$input" >/dev/null 2>&1
  case "$extension" in
    wmf) wmf2svg -o "$work/$name.svg" "$file"
      # libwmf passes Windows-1251 text through as bytes.
      iconv -f CP1251 -t UTF-8 "$work/$name.svg" >"$work/$name.utf8.svg"
      svg="$work/$name.utf8.svg" ;;
    *) emf2svg-conv -i "$file" -o "$work/$name.svg"
      svg="$work/$name.svg" ;;
  esac
  rsvg-convert -b white -z 2 "$svg" -o "$work/$name.reader.png"
  # LibreOffice puts the drawing on a page: both rasters are cut to their ink and brought to
  # one size before they are compared.
  convert "$work/lo/${name%.*}_$extension.png" -background white -alpha remove -trim +repage \
    "$work/$name.lo.png"
  size=$(identify -format '%wx%h' "$work/$name.lo.png")
  convert "$work/$name.reader.png" -trim +repage -resize "$size!" "$work/$name.reader.cut.png"
  rmse=$(compare -metric RMSE "$work/$name.lo.png" "$work/$name.reader.cut.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/' || true)
  echo "$name: LibreOffice ($size of ink) against the Debian reader: RMSE $rmse"
done
