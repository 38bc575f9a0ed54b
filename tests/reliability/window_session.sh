#!/usr/bin/env bash
# One session with the real program, driven as a user drives it, under an X
# server (run it inside xvfb-run, 1024x768): two calculations, the element
# window, help, the about box and its OK, the same calculation again, "Выход".
# It takes screenshots of what it sees into OUT and writes OUT/result:
#   exit=<program's exit status, or "hang">  help_title=<viewer's title>
#
# usage: window_session.sh OUT STRACE_LOG COMMAND...
#   COMMAND (the program, perhaps behind `env VAR=...`) runs in the current
#   directory; unless STRACE_LOG is "", under strace -f, which records the
#   program's file, network and process calls there.
set -uo pipefail
out=$1
trace=$2
shift 2
mkdir -p "$out"

session=window_session
# shellcheck source=session_common.sh
source "$(dirname "$0")/session_common.sh"
start_program "$trace" "$@"

# Any visible window of the program other than the ones named.
other_window() {
  local id known
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      known=0
      for k in "$@"; do [ "$id" = "$k" ] && known=1; done
      [ "$known" = 0 ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Picks entry `index` (0-based) of a list at x,y of the main window.
pick() {
  click "$main" "$2" "$3"
  xdotool key Home
  [ "$4" -gt 0 ] && xdotool key --delay 5 --repeat "$4" Down
  xdotool key Return
  sleep 0.3
}
# A screenshot of a window once it has stopped changing (a slow build paints late).
shot() {
  local previous="" now
  for i in $(seq 40); do
    now="$out/$2.$i.png"
    import -window "$1" "$now" || fail "no screenshot of $2"
    if [ -n "$previous" ] && [ "$(compare -metric AE "$previous" "$now" null: 2>&1)" = 0 ]; then
      mv "$now" "$out/$2.png"
      rm -f "$out/$2".*.png
      return
    fi
    previous=$now
    sleep 0.25
  done
  fail "$2 never stopped changing"
}

main=$(find_window "Корвилен") || fail "no main window"
sleep 0.5
shot "$main" start

click "$main" 536 24                 # "Произвести расчет": 1 января 1924, 0:00, М
shot "$main" calc1

pick "$main" 36 30 4                 # 5
pick "$main" 120 30 1                # февраля
pick "$main" 208 30 48               # 1972
pick "$main" 300 30 6                # 11:00-13:00
pick "$main" 392 30 1                # Ж
click "$main" 536 24
shot "$main" calc2

click "$main" 584 208                # the element button
element=$(other_window "$main") || fail "no element window"
sleep 0.5
shot "$element" element

click "$main" 584 256                # "Справка"
help=$(other_window "$main" "$element") || fail "no help viewer"
sleep 0.8
shot "$help" help
help_title=$(xdotool getwindowname "$help")

click "$main" 584 288                # "О программе"
about=$(find_window "О программе") || fail "no about box"
sleep 0.3
shot "$about" about
click "$about" 288 176               # its OK
gone "$about" || fail "about box still open after OK"

xdotool windowraise "$main"          # back to the main window, over the others
sleep 0.3
click "$main" 536 24                 # the same chart again
shot "$main" calc3

quit_program
printf 'exit=%s\nhelp_title=%s\n' "$status" "$help_title" >"$out/result"
