#!/usr/bin/env bash
# One journey through the real program in a private X server with a fresh home:
#   journey.sh SCENARIO KANVISTA KANVISTA_CHART SEND_CLOSE SCREENSHOT_FOLDER
# first_start: splash for at least 4 seconds, then the calibration wizard, then the main
#   window; a second start brings that window forward and opens nothing; closing it ends
#   the program (and writes the settings).
# open_picture: opens a GIF of a few colours through the open dialog and finds its pixels
#   in the main window; closing stores the picture, so the next start shows the open dialog
#   instead of the wizard, and cancelling it leaves an empty main window.
# reduce_dialog: opens an 800 x 600 photograph-like JPEG, which goes through the reduction
#   dialog; changes every list through its choices by key and reports, for each change, the
#   time from the key press to the last change of the window's picture; OK takes the result.
# preview_photo: opens the photograph-like sample through the reduction dialog; the preview
#   shows stitches, the slider thickens them and loses its red, a swatch press selects its
#   colour, ButM02 replaces it by its thread's, a grid cell selects its colour, the preview is
#   exported, the zoom goes to
#   "500%" and the separate preview window opens. The places are those of the main window
#   of a fresh start on this screen.
# chart_grid: opens a small photograph and finds the grid's outlines, symbols and centre marks
#   at "200%", zooms to "500%", switches the outlines off and on, reads the column and row
#   under the pointer and exports the chart, checking the file's size.
# print: opens a picture, opens the print dialog, steps the cell size and a margin and sees the
#   preview follow, prints the chart on several pages (answering the question) and the legend
#   to a CUPS queue of the journey's own, and exports both as WMF and EMF. The PDFs are kept
#   beside the screenshots.
set -euo pipefail
scenario=$1 program=$2 chart=$3 closer=$4 shots=$5
mkdir -p "$shots"

# The calibration wizard's caption; the journey waits for it after the splash.
wizard_title='Калибровка'
open_title='Загрузка изображения'
# The settings store writes its file when the main window closes.
check_settings_written=yes

work=$(mktemp -d)
pids=()
print_server=
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$print_server" ] || "$print_server" stop "$work/cups" >/dev/null 2>&1 || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; tail -n 60 "$log" >&2; }; done
  exit 1
}
now_ms() { date +%s%3N; }
shot() { import -window root "$shots/$scenario-$1.png"; }
# Clicks the closed list at the point ($1 $2, or "--window ID X Y"), waits until its popup has
# drawn over the screen (a loaded machine takes its time), then presses the keys that follow.
pick_from_list() {
  local point=()
  while [ "$1" != -- ]; do point+=("$1"); shift; done
  shift
  import -window root "$work/list-before.png"
  xdotool mousemove "${point[@]}" click 1
  for _ in $(seq 60); do
    sleep 0.1
    import -window root "$work/list-open.png"
    [ "$(compare -metric AE "$work/list-before.png" "$work/list-open.png" null: 2>&1 || true)" != 0 ] && break
  done
  sleep 0.2
  cp "$work/list-open.png" "$shots/$scenario-list-open.png"
  xdotool key "$@"
}
# Waits up to $3 seconds until the area $2 of the screen differs from the picture $1; the new
# screen is left in $work/changed.png. Fails when it never does.
wait_area_change() {
  for _ in $(seq $(($3 * 5))); do
    import -window root "$work/changed.png"
    [ "$(compare -metric AE -crop "$2" "$1" "$work/changed.png" null: 2>&1 || true)" != 0 ] && return 0
    sleep 0.2
  done
  return 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
settings_file=$XDG_CONFIG_HOME/kanvista/settings.reg
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A sanitised build reports what the system libraries keep for the whole run.
top=$(cd "$(dirname "$0")/../../.." && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tools/dev/lsan.supp:print_suppressions=0}
# The keyboard map reader of the X connection hands strndup buffers without a final NUL,
# which the strict string checks take for an overrun.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0

# The reduction dialog shows two 800-pixel pictures side by side.
screen=1280x1024
[ "$scenario" = reduce_dialog ] && screen=1720x1024
# Other developers' X servers come and go on this machine: a server that lost its display to
# one of them is let go and another started.
for _ in 1 2 3; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  if [ -s "$work/display" ]; then
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
    for _ in $(seq 40); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    # Ours, and not a server of someone else's that kept the number.
    xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null && break
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$xvfb" ] || fail "Xvfb did not start"
pids+=("$xvfb")

# Visible windows of a process with the exact title; nothing when there are none.
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null || true; }
visible_count() { windows_of "$1" '.*' | wc -l; }
# Waits up to $3 seconds for a window; prints its id.
wait_window() {
  local deadline=$(($(now_ms) + $3 * 1000)) id
  while [ "$(now_ms)" -lt "$deadline" ]; do
    id=$(windows_of "$1" "$2" | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.005
  done
  return 1
}
wait_exit() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while kill -0 "$1" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
focused() { xdotool getwindowfocus; }
# True when window $1 is stacked above window $2 (xwininfo lists the top-most first).
stacked_above() {
  local tree a b
  tree=$(xwininfo -root -children)
  a=$(grep -n "$(printf '0x%x ' "$1")" <<<"$tree" | head -n1 | cut -d: -f1)
  b=$(grep -n "$(printf '0x%x ' "$2")" <<<"$tree" | head -n1 | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}

# Clicks Im01 in the main window and waits for the open dialog, which gets the keys; its id
# is left in $dialog.
open_the_open_dialog() {
  xdotool mousemove --window "$main" 18 18 click 1
  dialog=$(wait_window "$kanvista" "$open_title" 20) || fail "no open dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
}

# Starts the program and follows it through the splash to its first task, the window titled
# $1 (shot as $2, the shots named with the prefix $3), which it closes with Escape; then
# waits for the main window.
start_to_main_window() {
  local task_title=${1:-$wizard_title} task_shot=${2:-wizard} prefix=${3:-}
  local started splash_at task_at task
  started=$(now_ms)
  "$program" >"$work/kanvista.log" 2>&1 &
  kanvista=$!
  pids+=("$kanvista")
  wait_window "$kanvista" 'Заставка' 20 >/dev/null || fail "no splash"
  splash_at=$(now_ms)
  echo "start-up: process start to splash on screen: $((splash_at - started)) ms"
  # Checked at once: on a loaded machine the splash may come late, and the shot after it
  # then falls after the splash time.
  for title in "$wizard_title" "$open_title"; do
    [ -z "$(windows_of "$kanvista" "$title")" ] || fail "\"$title\" came before the splash time"
  done
  sleep 1
  shot "${prefix}splash"
  task=$(wait_window "$kanvista" "$task_title" 30) || fail "no \"$task_title\" after the splash"
  task_at=$(now_ms)
  [ $((task_at - started)) -ge 4000 ] || fail "the splash was up for less than 4 s"
  [ -z "$(windows_of "$kanvista" 'Заставка')" ] || fail "the splash is still up with \"$task_title\""
  for title in "$wizard_title" "$open_title"; do
    [ "$title" = "$task_title" ] || [ -z "$(windows_of "$kanvista" "$title")" ] ||
      fail "\"$title\" came instead of \"$task_title\""
  done
  echo "splash to \"$task_title\": $((task_at - splash_at)) ms after the splash appeared"
  sleep 0.3
  shot "$prefix$task_shot"
  xdotool windowfocus --sync "$task"
  xdotool key Escape
  main=$(wait_window "$kanvista" 'Kanvista 2.0' 20) || fail "no main window after \"$task_title\""
  sleep 0.5
}

# A value of the settings file, as the line that holds it: "Name"=...
stored_value() { grep -a "^\"$1\"=" "$settings_file" || true; }

close_main_window() {
  "$closer" "$main"
  wait_exit "$kanvista" 20 || fail "closing the main window did not end the program"
  wait "$kanvista" || fail "the program ended with status $?"
  if [ "$check_settings_written" = yes ]; then
    [ -s "$settings_file" ] || fail "closing wrote no settings"
    [ "$(stored_value PervZap)" = '"PervZap"="+"' ] || fail "the settings file holds no PervZap \"+\""
  fi
}

case $scenario in
  first_start)
    start_to_main_window
    shot main-window
    xlogo -geometry 700x500+50+50 &
    pids+=($!)
    other=
    for _ in $(seq 200); do
      other=$(xdotool search --onlyvisible --classname '^xlogo$' 2>/dev/null | head -n1 || true)
      [ -n "$other" ] && break
      sleep 0.05
    done
    [ -n "$other" ] || fail "no second client window"
    xdotool windowraise "$other" windowfocus --sync "$other"
    [ "$(focused)" = "$other" ] || fail "could not focus the other window"
    before=$(visible_count "$kanvista")

    "$program" >"$work/second.log" 2>&1 &
    second=$!
    pids+=("$second")
    second_windows=0
    deadline=$(($(now_ms) + 15000))
    while kill -0 "$second" 2>/dev/null; do
      [ "$(now_ms)" -lt "$deadline" ] || fail "the second start did not end"
      second_windows=$((second_windows + $(visible_count "$second")))
      sleep 0.02
    done
    wait "$second" || fail "the second start ended with status $?"
    [ "$second_windows" -eq 0 ] || fail "the second start showed a window"
    raised=no
    for _ in $(seq 100); do
      if [ "$(focused)" = "$main" ] && stacked_above "$main" "$other"; then raised=yes; break; fi
      sleep 0.05
    done
    [ $raised = yes ] || fail "the running window was not brought forward"
    [ "$(visible_count "$kanvista")" -eq "$before" ] || fail "the hand-over opened a window"
    shot handed-over
    close_main_window
    ;;

  open_picture)
    picture=$work/pictures/rose.gif
    mkdir -p "$work/pictures"
    convert -size 40x30 'xc:#12AB34' -fill '#C81E1E' -draw 'rectangle 10,5 29,24' "$picture"
    if ! "$chart" info "$picture" >/dev/null 2>&1; then
      echo "this build cannot read GIF pictures yet; journey skipped"
      exit 77
    fi
    start_to_main_window
    open_the_open_dialog
    shot open-dialog
    xdotool type --delay 10 "$picture"
    xdotool key Return
    for _ in $(seq 100); do [ -z "$(windows_of "$kanvista" 'Загрузка изображения')" ] && break; sleep 0.05; done
    sleep 0.5
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the program refused the picture"; }
    [ "$(visible_count "$kanvista")" -eq 1 ] || { shot leftover; fail "a window of the dialog stayed open"; }
    shot picture-opened
    import -window "$main" "$work/main.png"
    cp "$work/main.png" "$shots/$scenario-main-window.png"
    count() {
      convert "$work/main.png" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:round(mean*w*h)]' info:
    }
    green=$(count '#12AB34')
    red=$(count '#C81E1E')
    [ "$green" -ge 800 ] && [ "$red" -ge 400 ] ||
      fail "the picture is not in the main window (green $green, red $red pixels)"
    close_main_window
    [ "$(stored_value LastFileName)" = "\"LastFileName\"=\"$picture\"" ] ||
      fail "the settings file does not name the picture: $(stored_value LastFileName)"

    # The next start offers the open dialog; cancelled, it leaves an empty main window.
    start_to_main_window "$open_title" open-dialog second-start-
    [ "$(visible_count "$kanvista")" -eq 1 ] || { shot leftover; fail "more than the main window is open"; }
    shot second-start-main-window
    close_main_window
    [ "$(stored_value LastFileName)" = '"LastFileName"=""' ] ||
      fail "a run without a picture stored $(stored_value LastFileName)"
    ;;

  reduce_dialog)
    watcher=$(dirname "$closer")/settle_time
    picture=$work/pictures/photo.jpg
    mkdir -p "$work/pictures"
    # A fractal of many colours with soft edges stands in for a photograph.
    convert -size 800x600 -seed 7 plasma:fractal -blur 0x1.5 -quality 92 "$picture"
    start_to_main_window
    open_the_open_dialog
    xdotool type --delay 10 "$picture"
    xdotool key Return
    convert_title='Преобразование изображения'
    form=$(wait_window "$kanvista" "$convert_title" 30) || fail "no reduction dialog"
    xdotool windowmove --sync "$form" 0 0 windowsize --sync "$form" 1680 780 || true
    xdotool windowfocus --sync "$form"
    sleep 1
    shot reduce-dialog
    # One change, named by $1, made by the key $2 in the list that has the focus. The watcher
    # presses the key itself and times the press, so no process start counts in the figure.
    timings=()
    change() {
      local label=$1 times pressed settled
      times=$("$watcher" "$form" 400 30000 "$2") || fail "the watcher failed"
      read -r pressed settled <<<"$times"
      [ "$settled" = unchanged ] && fail "\"$label\" changed nothing in the window"
      timings+=($((settled - pressed)))
      echo "reduction dialog: $label: $((settled - pressed)) ms from the key press to the repainted window"
    }
    # The focus starts in the palette list (optimised), then the colour count (32), then the
    # dithering (none).
    xdotool key Tab Tab
    for kernel in Burkes 'Stevenson & Arce' 'Jarvis, Judice & Ninke' Sierra Stucki 'Floyd Steinberg'; do
      change "32 colours, $kernel" Up
    done
    xdotool key shift+Tab
    for colors in 16 8; do change "$colors colours, Floyd Steinberg" Up; done
    for colors in 16 32 64 128 256; do change "$colors colours, Floyd Steinberg" Down; done
    xdotool key shift+Tab
    for palette in web greyscale monochrome 'optimised for Windows' 'Windows grey' 'Windows system'; do
      change "$palette, Floyd Steinberg" Up
    done
    xdotool key Tab
    for kernel in Stucki Sierra 'Jarvis, Judice & Ninke' 'Stevenson & Arce' Burkes 'nearest colour'; do
      change "Windows system, $kernel" Down
    done
    # The colour count is disabled with a fixed palette, and the focus passes it by.
    xdotool key shift+Tab
    for palette in 'Windows grey' 'optimised for Windows' monochrome greyscale web 'optimised 256'; do
      change "$palette, nearest colour" Down
    done
    shot reduce-dialog-changed
    sorted=$(printf '%s\n' "${timings[@]}" | sort -n)
    echo "reduction dialog: ${#timings[@]} changes, median $(sed -n "$(((${#timings[@]} + 1) / 2))p" <<<"$sorted") ms, longest $(tail -n1 <<<"$sorted") ms (reported, not asserted)"
    xdotool key Return
    for _ in $(seq 100); do [ -z "$(windows_of "$kanvista" "$convert_title")" ] && break; sleep 0.05; done
    [ -z "$(windows_of "$kanvista" "$convert_title")" ] || fail "OK did not close the reduction dialog"
    sleep 0.5
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the program refused the result"; }
    shot reduce-main-window
    close_main_window
    ;;

  preview_photo)
    photo=$(dirname "$program")/Images/landscape.bmp
    [ -f "$photo" ] || fail "no sample photograph at $photo"
    start_to_main_window
    open_the_open_dialog
    xdotool type --delay 10 "$photo"
    xdotool key Return
    convert_dialog=$(wait_window "$kanvista" 'Преобразование изображения' 30) ||
      fail "no colour-reduction dialog for the photograph"
    sleep 1
    xdotool windowfocus --sync "$convert_dialog"
    xdotool key Return
    for _ in $(seq 200); do [ -z "$(windows_of "$kanvista" 'Преобразование изображения')" ] && break; sleep 0.05; done
    sleep 1.5
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the program refused the photograph"; }
    shot preview-100
    import -window root "$work/before.png"
    # Pixels of a colour in a region WxH+X+Y of a screenshot.
    count_in() {
      convert "$1" -crop "$2" +repage -alpha off -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:round(mean*w*h)]' info:
    }
    # How many colours a region holds: stitches in many shades, not a plain box.
    colours_in() { convert "$1" -crop "$2" +repage -format '%k' info:; }
    preview_area=740x260+440+80
    [ "$(colours_in "$work/before.png" "$preview_area")" -ge 40 ] ||
      fail "the preview shows no stitches ($(colours_in "$work/before.png" "$preview_area") colours)"
    slider_area=40x300+1240+70
    [ "$(count_in "$work/before.png" "$slider_area" '#FF0000')" -ge 1000 ] ||
      fail "the slider's panel is not red before its first use"

    # The slider, pressed on its track below the handle, pages down to thicker stitches.
    xdotool mousemove 1261 330 click 1
    sleep 1
    shot slider-moved
    import -window root "$work/slider.png"
    [ "$(count_in "$work/slider.png" "$slider_area" '#FF0000')" -lt 100 ] ||
      fail "the slider's panel stayed red after it was moved"
    [ "$(compare -metric AE -crop "$preview_area" "$work/before.png" "$work/slider.png" null: 2>&1 || true)" != 0 ] ||
      fail "moving the slider did not change the stitches"

    # A press on the second swatch moves the highlight there and the status bar follows.
    strip_area=170x150+1100+770
    status_area=230x22+1120+955
    xdotool mousemove 1159 803 click 1
    sleep 0.7
    shot swatch-selected
    import -window root "$work/swatch.png"
    [ "$(compare -metric AE -crop "$status_area" "$work/slider.png" "$work/swatch.png" null: 2>&1 || true)" != 0 ] ||
      fail "the palette status bar did not follow the selection"

    # ButM02: the selected colour becomes its thread's; swatch, table and views change.
    xdotool mousemove 1163 943 click 1
    sleep 1.5
    if [ -n "$(windows_of "$kanvista" 'Kanvista')" ]; then
      shot no-thread
      fail "the second colour has no thread to replace it with"
    fi
    shot replaced
    import -window root "$work/replaced.png"
    [ "$(compare -metric AE -crop "$strip_area" "$work/swatch.png" "$work/replaced.png" null: 2>&1 || true)" != 0 ] ||
      fail "the swatch did not change with the replacement"

    # A press on a grid cell of the sky selects its colour: the highlight and the status bar
    # leave the second swatch.
    xdotool mousemove 40 440 click 1
    sleep 0.7
    shot grid-cell-selected
    import -window root "$work/cell.png"
    [ "$(compare -metric AE -crop "$status_area" "$work/replaced.png" "$work/cell.png" null: 2>&1 || true)" != 0 ] ||
      fail "the palette status bar did not follow the grid cell"
    [ "$(compare -metric AE -crop "$strip_area" "$work/replaced.png" "$work/cell.png" null: 2>&1 || true)" != 0 ] ||
      fail "the strip's highlight did not follow the grid cell"

    # Im06: the preview export at 100 % (7-pixel cells) of the 240 x 180 photograph.
    xdotool mousemove 523 55 click 1
    export_dialog=$(wait_window "$kanvista" 'Экспорт рисунка' 20) || fail "no export dialog"
    xdotool windowfocus --sync "$export_dialog"
    sleep 0.3
    xdotool type --delay 10 "$work/preview"
    xdotool key Return
    for _ in $(seq 200); do [ -s "$work/preview.bmp" ] && [ -z "$(windows_of "$kanvista" 'Экспорт рисунка')" ] && break; sleep 0.05; done
    sleep 0.5
    [ -s "$work/preview.bmp" ] || { shot export; fail "the export wrote no file"; }
    [ "$(identify -format '%wx%h' "$work/preview.bmp")" = 1681x1261 ] ||
      fail "the exported preview is $(identify -format '%wx%h' "$work/preview.bmp")"
    cp "$work/preview.bmp" "$shots/$scenario-exported.bmp"

    # "500%" from the zoom list: three items down from "100%".
    pick_from_list 467 55 -- Down Down Down Return
    wait_area_change "$work/replaced.png" "$preview_area" 15 || { shot preview-500; fail "the zoom did not change the preview"; }
    sleep 0.5
    shot preview-500
    import -window root "$work/zoomed.png"

    # Im19: the separate preview window, closed with Escape.
    xdotool mousemove 557 55 click 1
    window=$(wait_window "$kanvista" 'Предварительный просмотр' 20) || fail "no separate preview window"
    sleep 1
    shot full-screen-preview
    xdotool windowfocus --sync "$window"
    xdotool key Escape
    for _ in $(seq 100); do [ -z "$(windows_of "$kanvista" 'Предварительный просмотр')" ] && break; sleep 0.05; done
    close_main_window
    [ "$(stored_value TrackBarW)" != '"TrackBarW"=dword:00000007' ] ||
      fail "the moved slider was not stored"
    ;;

  print)
    print_server=$top/tools/dev/cups/test-print-server.sh
    mkdir -p "$work/cups"
    chmod 755 "$work"
    CUPS_SERVER=$("$print_server" start "$work/cups" KanvistaJourney) || fail "no print server"
    export CUPS_SERVER
    picture=$work/pictures/meadow.gif
    mkdir -p "$work/pictures"
    # A photograph-like picture of few colours: 120 x 90 cells, 252 mm across at 2,1 mm.
    convert -size 120x90 gradient:'#2060C0-#F0E0A0' -fill '#308030' -draw 'circle 60,60 60,85' \
      -colors 24 "$picture"
    start_to_main_window
    open_the_open_dialog
    xdotool type --delay 10 "$picture"
    xdotool key Return
    sleep 1.5
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the picture was refused"; }
    # Im08, the printer of the chart pane's tool bar.
    xdotool mousemove --window "$main" 125 396 click 1
    form=$(wait_window "$kanvista" 'Печать' 20) || { shot no-dialog; fail "no print dialog"; }
    xdotool windowfocus --sync "$form"
    sleep 0.5
    shot print-dialog
    import -window "$form" "$work/dialog-before.png"
    # UpDown1 up seven times (its range starts at 20: 1,4 mm becomes 2,1, then up to 2,7 mm),
    # then UpDown4 up (the left margin 15 to 16 mm).
    for _ in 1 2 3 4 5 6 7; do xdotool mousemove --window "$form" 518 68 click 1; sleep 0.1; done
    xdotool mousemove --window "$form" 479 328 click 1
    sleep 0.5
    import -window "$form" "$work/dialog-after.png"
    cp "$work/dialog-after.png" "$shots/$scenario-print-dialog-stepped.png"
    changed=$(compare -metric AE "$work/dialog-before.png" "$work/dialog-after.png" null: 2>&1 || true)
    [ "${changed%% *}" -gt 500 ] 2>/dev/null || fail "the preview did not follow the steps ($changed pixels)"

    # ButP03: the chart, on several pages after the question, then the print dialog.
    xdotool mousemove --window "$form" 532 104 click 1
    question=$(wait_window "$kanvista" 'Kanvista' 20) || { shot no-question; fail "no multi-page question"; }
    sleep 0.3
    shot multi-page-question
    xdotool windowfocus --sync "$question"
    xdotool key shift+Tab space
    sleep 1
    printing=
    for _ in $(seq 300); do
      printing=$(windows_of "$kanvista" 'Печать' | grep -v "^$form\$" | head -n1 || true)
      [ -n "$printing" ] && break
      sleep 0.1
    done
    [ -n "$printing" ] || { shot no-print-dialog; fail "no print dialog of the system"; }
    sleep 0.5
    shot system-print-dialog
    xdotool windowfocus --sync "$printing"
    xdotool key Return
    # ButP04: the legend.
    sleep 2
    xdotool windowfocus --sync "$form"
    xdotool mousemove --window "$form" 532 233 click 1
    printing=
    for _ in $(seq 300); do
      printing=$(windows_of "$kanvista" 'Печать' | grep -v "^$form\$" | head -n1 || true)
      [ -n "$printing" ] && break
      sleep 0.1
    done
    [ -n "$printing" ] || { shot no-legend-dialog; fail "no print dialog for the legend"; }
    xdotool windowfocus --sync "$printing"
    xdotool key Return
    jobs=()
    for _ in $(seq 600); do
      mapfile -t jobs < <(ls "$work/cups/jobs"/job-*.pdf 2>/dev/null | sort -V)
      [ "${#jobs[@]}" -ge 2 ] && break
      sleep 0.1
    done
    [ "${#jobs[@]}" -ge 2 ] || fail "the queue kept ${#jobs[@]} jobs, not 2"
    cp "${jobs[0]}" "$shots/$scenario-chart.pdf"
    cp "${jobs[1]}" "$shots/$scenario-legend.pdf"
    pages=$(pdfinfo "${jobs[0]}" | awk '/^Pages:/ {print $2}')
    [ "$pages" -ge 2 ] || fail "the chart came out on $pages page(s)"
    grep -qw '110' <<<"$(pdftotext -f 2 -l 2 "${jobs[0]}" -)" ||
      fail "no column number 110 as text on page 2"
    grep -qw 'DMC' <<<"$(pdftotext "${jobs[1]}" -)" || fail "no DMC title as text in the legend"
    pdftoppm -png -r 50 -f 1 -l 1 -singlefile "${jobs[0]}" "$shots/$scenario-chart-page-1"

    # ButP01 and ButP02: the chart as WMF, the legend as EMF.
    for export in "428 104 chart.wmf" "428 233 legend.emf"; do
      read -r x y name <<<"$export"
      xdotool windowfocus --sync "$form"
      xdotool mousemove --window "$form" "$x" "$y" click 1
      save=$(wait_window "$kanvista" 'Экспорт рисунка' 20) || { shot no-save; fail "no export dialog"; }
      xdotool windowfocus --sync "$save"
      sleep 0.3
      xdotool key ctrl+a
      xdotool type --delay 10 "$work/$name"
      xdotool key Return
      for _ in $(seq 200); do [ -s "$work/$name" ] && break; sleep 0.1; done
      [ -s "$work/$name" ] || { shot export-failed; fail "no $name written"; }
      cp "$work/$name" "$shots/$scenario-$name"
    done
    [ "$(head -c4 "$work/chart.wmf" | od -An -tx1 | tr -d ' ')" = d7cdc69a ] || fail "chart.wmf is not a placeable WMF"
    [ "$(dd if="$work/legend.emf" bs=1 skip=40 count=4 2>/dev/null)" = ' EMF' ] || fail "legend.emf is not an EMF"
    shot exported
    xdotool windowfocus --sync "$form"
    xdotool key Escape
    sleep 0.5
    close_main_window
    ;;

  chart_grid)
    # A photograph cut small and brought to 30 colours, so it opens without the reduction.
    picture=$work/pictures/landscape.gif
    mkdir -p "$work/pictures"
    convert "$top/resources/Images/landscape.bmp" -resize '60x40!' -colors 30 "$picture"
    if ! "$chart" info "$picture" >/dev/null 2>&1; then
      echo "this build cannot read GIF pictures yet; journey skipped"
      exit 77
    fi
    start_to_main_window
    open_the_open_dialog
    xdotool type --delay 10 "$picture"
    xdotool key Return
    for _ in $(seq 100); do [ -z "$(windows_of "$kanvista" 'Загрузка изображения')" ] && break; sleep 0.05; done
    sleep 1
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the program refused the picture"; }
    # Window coordinates of the grid pane's tool bar and grid at the default layout.
    zoom_list='39 396' export_button='94 396' outline_toggle='158 396' tool_bar_gap='700 396'
    grid_area='840x300+213+422' over_cell_a='300 500' over_cell_b='640 620'
    shot_main() { import -window "$main" "$work/$1.png"; cp "$work/$1.png" "$shots/$scenario-$1.png"; }
    # Pixels of colour $2 in the rectangle $3 of screenshot $1.
    count_in() {
      convert "$work/$1.png" -crop "$3" +repage -alpha off -fill '#FEFEFE' +opaque "$2" \
        -fill white -opaque "$2" -fill black -opaque '#FEFEFE' -format '%[fx:round(mean*w*h)]' info:
    }
    # Dark pixels of the status bar's panels 0 and 1: the read-out's digits.
    read_out_ink() {
      convert "$work/$1.png" -crop 90x16+2+982 +repage -colorspace Gray -threshold 40% -negate \
        -format '%[fx:round(mean*w*h)]' info:
    }
    click_at() { xdotool mousemove --window "$main" $1 click 1; sleep "${2:-0.6}"; }
    # Keeps screenshot $1 once the black pixels of the grid area are $2 (below or atleast)
    # $3, or after 6 s; a loaded machine repaints late.
    black_in() { count_in "$1" '#000000' "$grid_area"; }
    shoot_until_black() {
      local count
      for _ in $(seq 30); do
        sleep 0.2
        shot_main "$1"
        count=$(black_in "$1")
        case $2 in
          below) [ "$count" -lt "$3" ] && return ;;
          atleast) [ "$count" -ge "$3" ] && return ;;
        esac
      done
    }

    shoot_until_black grid-200 atleast 5000
    black=$(count_in grid-200 '#000000' "$grid_area")
    red=$(count_in grid-200 '#FF0000' "$grid_area")
    echo "grid at 200%: $black black and $red red pixels in view"
    [ "$black" -ge 5000 ] || fail "no cell outlines on the grid ($black black pixels)"
    [ "$red" -ge 20 ] || fail "no centre marks on the grid ($red red pixels)"

    # "500%": the list opened and two items down.
    # shellcheck disable=SC2086
    pick_from_list --window "$main" $zoom_list -- Down Down Return
    shoot_until_black grid-500 below "$black"
    black500=$(black_in grid-500)
    echo "grid at 500%: $black500 black pixels in view"
    [ "$black500" -lt "$black" ] || fail "the zoom did not make the cells larger"
    [ "$black500" -ge 1000 ] || fail "no grid at 500%"

    click_at "$outline_toggle" 0
    shoot_until_black outline-off below $((black500 / 2))
    black_off=$(black_in outline-off)
    echo "outline off: $black_off black pixels in view"
    [ "$black_off" -lt $((black500 / 2)) ] || fail "the outline toggle left the outlines"
    click_at "$outline_toggle" 0
    shoot_until_black outline-on atleast $((black500 * 9 / 10))
    [ "$(black_in outline-on)" -ge $((black500 * 9 / 10)) ] ||
      fail "the outlines did not come back"

    read_out_sum() { convert "$work/$1.png" -crop 90x16+2+982 rgb:- | md5sum; }
    # Moves the pointer to $3 $4 and keeps screenshot $1 once the read-out has changed from
    # screenshot $2's (or, with no $2, once it shows digits); a loaded machine repaints late.
    point_and_shoot() {
      local name=$1 before=$2
      xdotool mousemove --window "$main" "$3" "$4"
      for _ in $(seq 30); do
        sleep 0.2
        shot_main "$name"
        if [ -z "$before" ]; then [ "$(read_out_ink "$name")" -ge 10 ] && return; fi
        if [ -n "$before" ]; then [ "$(read_out_sum "$name")" != "$(read_out_sum "$before")" ] && return; fi
      done
    }
    # shellcheck disable=SC2086
    point_and_shoot read-out-a "" $over_cell_a
    # shellcheck disable=SC2086
    point_and_shoot read-out-b read-out-a $over_cell_b
    # shellcheck disable=SC2086
    point_and_shoot read-out-blank read-out-b $tool_bar_gap
    ink_a=$(read_out_ink read-out-a) ink_b=$(read_out_ink read-out-b) ink_blank=$(read_out_ink read-out-blank)
    echo "read-out ink: $ink_a over one cell, $ink_b over another, $ink_blank off the grid"
    [ "$ink_a" -ge 10 ] && [ "$ink_b" -ge 10 ] || fail "no column and row in the status bar"
    [ "$ink_blank" -lt 5 ] || fail "the read-out stayed after the pointer left the grid"
    cmp -s <(convert "$work/read-out-a.png" -crop 90x16+2+982 rgb:-) \
      <(convert "$work/read-out-b.png" -crop 90x16+2+982 rgb:-) &&
      fail "two cells read the same"

    mkdir -p "$work/export"
    exported=$work/export/chart.bmp
    click_at "$export_button" 0.2
    dialog=$(wait_window "$kanvista" 'Экспорт рисунка' 20) || fail "no export dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    shot export-dialog
    xdotool type --delay 10 "$exported"
    xdotool key Return
    for _ in $(seq 200); do [ -s "$exported" ] && break; sleep 0.05; done
    sleep 0.5
    [ -z "$(windows_of "$kanvista" 'Kanvista')" ] || { shot message; fail "the export gave a message"; }
    [ -s "$exported" ] || fail "no exported chart"
    size=$(identify -format '%wx%h' "$exported")
    echo "exported chart: $size"
    [ "$size" = 2101x1401 ] || fail "the exported chart is $size, not 2101x1401 (60 x 40 at 35 pixels)"
    [ -z "$(ls "$work/export" | grep -v '^chart.bmp$')" ] || fail "the export left other files"
    cp "$exported" "$shots/$scenario-exported.bmp"
    close_main_window
    ;;

  *) fail "unknown scenario" ;;
esac
echo "journey $scenario passed; screenshots in $shots"
