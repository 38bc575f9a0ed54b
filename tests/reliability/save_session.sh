#!/usr/bin/env bash
# One session with the real program that takes the chart out of the window,
# driven from the keyboard and the mouse under an X server (run it inside
# xvfb-run, 1024x768): a calculation, Ctrl+C, the context menu by a right
# click, the save dialog cancelled, the chart saved under the proposed name
# (a PNG in the folder the dialog starts in), saved again under a typed name
# (a PDF), then "Выход". Screenshots go into OUT, and OUT/result says
#   exit=<program's exit status, or "hang">
#
# usage: save_session.sh OUT STRACE_LOG PNG_PATH PDF_PATH COMMAND...
#   PNG_PATH is where the proposed name should land; PDF_PATH is typed into
#   the dialog. COMMAND runs under strace -f, which records the program's
#   file, network and process calls in STRACE_LOG.
set -uo pipefail
out=$1
trace=$2
png=$3
pdf=$4
shift 4
mkdir -p "$out"

session=save_session
# shellcheck source=session_common.sh
source "$(dirname "$0")/session_common.sh"
start_program "$trace" "$@"

focus_main() {  # a click on an empty place of the chart
  click "$main" 620 100
}
appears() {  # file: waits until it exists
  for _ in $(seq 150); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

main=$(find_window "Корвилен") || fail "no main window"
sleep 0.5
click "$main" 536 24                 # "Произвести расчет": 1 января 1924, 0:00, М
sleep 0.5
xdotool key ctrl+c
sleep 0.3

# The context menu, from a right click on the chart.
click "$main" 300 250 3
sleep 0.5
import -window root "$out/context_menu.png" || fail "no screenshot of the context menu"
xdotool key Escape
sleep 0.3

xdotool key ctrl+s                   # the dialog, cancelled
dialog=$(find_window "Сохранить карту") || fail "no save dialog"
sleep 0.5
import -window root "$out/save_dialog.png"
xdotool key Escape
gone "$dialog" || fail "the dialog stayed after Escape"

focus_main                           # (no window manager gives the focus back)
xdotool key ctrl+s                   # the proposed name, as it is
dialog=$(find_window "Сохранить карту") || fail "no save dialog the second time"
sleep 0.5
xdotool key Return
appears "$png" || fail "no file at $png"
gone "$dialog" || fail "the dialog stayed after saving"

focus_main
xdotool key ctrl+s                   # a name of the user's own
dialog=$(find_window "Сохранить карту") || fail "no save dialog the third time"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
xdotool key Return
appears "$pdf" || fail "no file at $pdf"
gone "$dialog" || fail "the dialog stayed after saving the PDF"

quit_program
printf 'exit=%s\n' "$status" >"$out/result"
