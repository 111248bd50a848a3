# The photographs the reduction is measured on, from three Debian wallpaper packages, and the
# way they are cut to 800 x 800. Sourced by run-benchmarks.sh and compare-reduction.sh.
#
# The split is fixed: the reducer is tuned on the first list only, and the second list is
# kept out of every tuning run so that its figures say how the tuning carries over.
# shellcheck shell=bash

photo_packages=(mate-backgrounds gnome-backgrounds plasma-workspace-wallpapers imagemagick)

# name:file, the file under /usr/share (a Plasma wallpaper names its folder; its largest
# picture is taken).
tuning_photos=(
  FreshFlower:backgrounds/mate/nature/FreshFlower.jpg
  LadyBird:backgrounds/mate/nature/LadyBird.jpg
  Garden:backgrounds/mate/nature/Garden.jpg
  Storm:backgrounds/mate/nature/Storm.jpg
  Aqua:backgrounds/mate/nature/Aqua.jpg
  Dune:backgrounds/mate/nature/Dune.jpg
  YellowFlower:backgrounds/mate/nature/YellowFlower.jpg
  Autumn:wallpapers/Autumn
  ColdRipple:wallpapers/ColdRipple
  DarkestHour:wallpapers/DarkestHour
  Kite:wallpapers/Kite
  FallenLeaf:wallpapers/FallenLeaf
  Pixels:backgrounds/gnome/pixels-l.webp
  Licorice:backgrounds/gnome/licorice-d.webp
)
heldout_photos=(
  RainDrops:backgrounds/mate/nature/RainDrops.jpg
  TwoWings:backgrounds/mate/nature/TwoWings.jpg
  EveningGlow:wallpapers/EveningGlow
  MilkyWay:wallpapers/MilkyWay
  ColorfulCups:wallpapers/ColorfulCups
  Path:wallpapers/Path
  Truchet:backgrounds/gnome/truchet-d.webp
)

# The real ImageMagick, not a wrapper that may stand before it on the PATH.
if [ -x /usr/bin/convert ]; then im_convert=/usr/bin/convert; else im_convert=convert; fi

# photo_source NAME:FILE -> the picture file.
photo_source() {
  local file=/usr/share/${1#*:}
  if [ -d "$file" ]; then
    # shellcheck disable=SC2012
    file=$(ls -S "$file"/contents/images/* | head -n 1)
  fi
  echo "$file"
}

# photo_names: the names to run, tuning part first, one a line; PHOTOS, when set, names them.
photo_names() {
  if [ -n "${PHOTOS:-}" ]; then
    printf '%s\n' $PHOTOS
    return
  fi
  local entry
  for entry in "${tuning_photos[@]}" "${heldout_photos[@]}"; do echo "${entry%%:*}"; done
}

# photo_part NAME -> tuning or heldout.
photo_part() {
  local entry
  for entry in "${tuning_photos[@]}"; do [ "${entry%%:*}" = "$1" ] && { echo tuning; return; }; done
  echo heldout
}

# prepare_photos FOLDER: every photograph cut to 800 x 800 from its centre, as a 24-bit BMP,
# a PNG (for pngquant), a JPEG and a 256-colour GIF (for the decoding benchmarks).
prepare_photos() {
  local folder=$1 entry name
  mkdir -p "$folder"
  for entry in "${tuning_photos[@]}" "${heldout_photos[@]}"; do
    name=${entry%%:*}
    [ -f "$folder/$name.bmp" ] && [ -f "$folder/$name.png" ] && [ -f "$folder/$name.jpg" ] &&
      [ -f "$folder/$name.gif" ] && continue
    "$im_convert" "$(photo_source "$entry")" -alpha off -resize '800x800^' -gravity center \
      -extent 800x800 -quality 90 "$folder/$name.jpg"
    "$im_convert" "$folder/$name.jpg" -type TrueColor "BMP3:$folder/$name.bmp"
    "$im_convert" "$folder/$name.bmp" "$folder/$name.png"
    "$im_convert" "$folder/$name.jpg" -colors 256 "$folder/$name.gif"
  done
}
