#!/usr/bin/env bash
# One journey through the real program in a private X server with a fresh home:
#   journey.sh SCENARIO KANVISTA KANVISTA_CHART SEND_CLOSE SCREENSHOT_FOLDER
# first_start: splash for at least 4 seconds, then the calibration wizard, then the main
#   window; a second start brings that window forward and opens nothing; closing it ends
#   the program (and writes the settings).
# open_picture: opens a GIF of a few colours through the open dialog and finds its pixels
#   in the main window; closing stores the picture, so the next start shows the open dialog
#   instead of the wizard, and cancelling it leaves an empty main window.
# chart_grid: opens a small photograph and finds the grid's outlines, symbols and centre marks
#   at "200%", zooms to "500%", switches the outlines off and on, reads the column and row
#   under the pointer and exports the chart, checking the file's size.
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
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")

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
  sleep 1
  shot "${prefix}splash"
  for title in "$wizard_title" "$open_title"; do
    [ -z "$(windows_of "$kanvista" "$title")" ] || fail "\"$title\" came before the splash time"
  done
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
    xdotool mousemove --window "$main" 18 18 click 1
    dialog=$(wait_window "$kanvista" 'Загрузка изображения' 20) || fail "no open dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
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
    xdotool mousemove --window "$main" 18 18 click 1
    dialog=$(wait_window "$kanvista" 'Загрузка изображения' 20) || fail "no open dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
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

    shot_main grid-200
    black=$(count_in grid-200 '#000000' "$grid_area")
    red=$(count_in grid-200 '#FF0000' "$grid_area")
    echo "grid at 200%: $black black and $red red pixels in view"
    [ "$black" -ge 5000 ] || fail "no cell outlines on the grid ($black black pixels)"
    [ "$red" -ge 20 ] || fail "no centre marks on the grid ($red red pixels)"

    # "500%": the list opened and two items down.
    click_at "$zoom_list" 0.5
    xdotool key Down Down Return
    sleep 1
    shot_main grid-500
    black500=$(count_in grid-500 '#000000' "$grid_area")
    echo "grid at 500%: $black500 black pixels in view"
    [ "$black500" -lt "$black" ] || fail "the zoom did not make the cells larger"
    [ "$black500" -ge 1000 ] || fail "no grid at 500%"

    click_at "$outline_toggle"
    shot_main outline-off
    black_off=$(count_in outline-off '#000000' "$grid_area")
    echo "outline off: $black_off black pixels in view"
    [ "$black_off" -lt $((black500 / 2)) ] || fail "the outline toggle left the outlines"
    click_at "$outline_toggle"
    shot_main outline-on
    [ "$(count_in outline-on '#000000' "$grid_area")" -ge $((black500 * 9 / 10)) ] ||
      fail "the outlines did not come back"

    xdotool mousemove --window "$main" $over_cell_a
    sleep 0.4
    shot_main read-out-a
    xdotool mousemove --window "$main" $over_cell_b
    sleep 0.4
    shot_main read-out-b
    xdotool mousemove --window "$main" $tool_bar_gap
    sleep 0.4
    shot_main read-out-blank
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
