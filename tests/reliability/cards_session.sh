#!/usr/bin/env bash
# One session with the real program that keeps a chart in the card index,
# driven from the keyboard under an X server (run it inside xvfb-run,
# 1024x768): a calculation, Ctrl+K, a name and a group typed, Return; then,
# while the program has the index open, korvilen-chart --cards (under strace
# when the session is traced); Ctrl+O, the window "Картотека" shown and
# closed with Escape; "Выход". Screenshots go into OUT; OUT/result says
#   exit=<program's exit status, or "hang">
#
# usage: cards_session.sh OUT STRACE_LOG KORVILEN_CHART NAME COMMAND...
#   The program runs under strace -f unless STRACE_LOG is ""; korvilen-chart's
#   read is traced into STRACE_LOG.chart then. NAME is typed as the card's name.
set -uo pipefail
out=$1
trace=$2
chart=$3
name=$4
shift 4
mkdir -p "$out"

session=cards_session
# shellcheck source=session_common.sh
source "$(dirname "$0")/session_common.sh"
start_program "$trace" "$@"

focus_main() {  # a click on an empty place of the chart (no window manager gives the focus back)
  click "$main" 620 100
}
# The program's environment, for korvilen-chart: the arguments up to the program.
chart_env=()
for a in "$@"; do
  case $a in *=*) chart_env+=("$a") ;; env) ;; *) break ;; esac
done

main=$(find_window "Корвилен") || fail "no main window"
sleep 0.5
click "$main" 536 24                 # "Произвести расчет": 1 января 1924, 0:00, М
sleep 0.5
xdotool key ctrl+k
dialog=$(find_window "Сохранить в картотеку") || fail "no dialog for the card"
sleep 0.5
xdotool type --delay 20 "$name"
xdotool key Tab
xdotool type --delay 20 "Family"
import -window root "$out/card_dialog.png"
xdotool key Return
gone "$dialog" || fail "the dialog stayed after Return"

# korvilen-chart reads the index that the program has open.
if [ -n "$trace" ]; then
  env "${chart_env[@]}" strace -f -qq -o "$trace.chart" -e trace=%file,%network,%process "$chart" --cards \
    >"$out/cards.jsonl" 2>"$out/cards.err" || fail "korvilen-chart --cards failed: $(cat "$out/cards.err")"
else
  env "${chart_env[@]}" "$chart" --cards >"$out/cards.jsonl" 2>"$out/cards.err" ||
    fail "korvilen-chart --cards failed: $(cat "$out/cards.err")"
fi

focus_main
xdotool key ctrl+o
cards=$(find_window "Картотека") || fail "no card index window"
sleep 0.7
import -window root "$out/cards_window.png"
xdotool key Escape
gone "$cards" || fail "the card index window stayed after Escape"

focus_main
quit_program
printf 'exit=%s\n' "$status" >"$out/result"
