#!/usr/bin/env bash
# The real program killed while it saves a card: started under a virtual X
# server again and again, a chart calculated, Ctrl+K, a name typed, Return.
# strace kills it (SIGKILL) as it enters one of its writes: in the first
# round as it links the new index's file in, in later rounds at a write
# chosen at random among those of opening the index and committing the card
# (pwrite64); one round saves unhindered. After each kill the card index must
# pass PRAGMA integrity_check and hold every card saved before, each once and
# whole; the card of that round is there whole or not at all.
#
# usage: cards_kill.sh KORVILEN KORVILEN_CHART [ROUNDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# All rounds under one virtual X server: the script runs itself inside it.
if [ -z "${CARDS_KILL_INSIDE:-}" ]; then
  CARDS_KILL_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
korvilen=$1
chart=$2
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
db="$work/data/korvilen/cards.sqlite"

# The names and birth data in the index, one "name day.month.year hour sex"
# line each, after integrity_check (the checker opens the file as the next
# program would, and so recovers the log a killed one left).
index_lines() {
  [ -e "$db" ] || return 0
  python3 - "$db" <<'EOF'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
check = c.execute("PRAGMA integrity_check").fetchone()[0]
if check != "ok":
    print("integrity_check:", check, file=sys.stderr)
    sys.exit(1)
for row in c.execute("SELECT name, day, month, year, hour, sex FROM cards ORDER BY id"):
    print("%s %d.%d.%d %d %d" % row)
EOF
}

# One round, inside the X server: the program started, the card saved and
# the program killed DELAY seconds after Return.
cat >"$work/round.sh" <<'EOF'
set -uo pipefail
out=$1 name=$2 inject=$3 db=$4
shift 4
session=cards_kill
source "$HERE/session_common.sh"
# Under strace, which kills it at the chosen call (none: "") on the index's
# files (-P: only those are traced, and counted) and shows (-y: the files
# behind the descriptors) what the program had done to them by then.
strace -f -qq -y -P "$db" -P "$db-wal" -P "$db-shm" -o "$out/trace" \
  -e trace=openat,write,pwrite64,fsync,fdatasync,linkat,unlink ${inject:+-e "inject=$inject"} "$@" &
runner=$!
pid=
for _ in $(seq 100); do
  pid=$(pgrep -P "$runner" | head -1) && [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || fail "program did not start under strace"
main=$(find_window "Корвилен") || fail "no main window"
sleep 0.3
click "$main" 536 24
xdotool key ctrl+k
if ! find_window "Сохранить в картотеку" >/dev/null; then
  # Killed as it opened the index for the dialog, before any card.
  kill -0 "$pid" 2>/dev/null && fail "no dialog for the card"
  wait "$runner" 2>/dev/null
  echo "exit=killed" >"$out/result"
  exit 0
fi
sleep 0.3
xdotool type --delay 10 "$name"
grep -c 'cards\.sqlite' "$out/trace" >"$out/before_return"
# (A kill before this line leaves the count of the whole trace.)
xdotool key Return
# Killed by strace, or else after the save.
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null
wait "$runner" 2>/dev/null
echo "exit=killed" >"$out/result"
EOF

before=""
saved=0
lost=0
inside=0
for round in $(seq "$rounds"); do
  name="card-$round"
  # Round 1 makes the index: killed as it links the file in. Round 2 saves.
  # Then one of the index's writes from the ninth to the seventeenth: opening
  # it writes its shared memory (eight), then the commit the log's header and
  # the card's pages.
  case $round in
    1) inject="linkat:signal=KILL:when=1" ;;
    2) inject="" ;;
    *) inject="pwrite64:signal=KILL:when=$((9 + RANDOM % 9))" ;;
  esac
  mkdir -p "$work/round-$round"
  HERE=$here bash "$work/round.sh" "$work/round-$round" "$name" "$inject" "$db" \
    env XDG_DATA_HOME="$work/data" HOME="$work" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$korvilen" >"$work/round-$round/log" 2>&1
  grep -qx 'exit=killed' "$work/round-$round/result" 2>/dev/null ||
    { cat "$work/round-$round/log" >&2; echo "FAIL: round $round did not run" >&2; exit 1; }
  after=$(index_lines) || { echo "FAIL: round $round: the index is damaged after the kill" >&2; exit 1; }
  # Everything saved before is there, in its order, and nothing else but
  # this round's card, whole.
  expected_whole="$before${before:+$'\n'}$name 1.1.1924 1 1"
  # The first kill leaves no index at all: its file is linked in whole or not.
  if [ $round = 1 ] && [ -e "$db" ]; then echo "FAIL: round 1: a file appeared without its card" >&2; exit 1; fi
  # What the program had done to the index when the kill came.
  calls=$(grep -c 'cards\.sqlite' "$work/round-$round/trace")
  touched=$(( calls - $(cat "$work/round-$round/before_return" 2>/dev/null || echo "$calls") ))
  at=${inject:-no call}
  if [ "$after" = "$before" ]; then
    if [ $touched -gt 0 ]; then
      inside=$((inside + 1))
      echo "round $round: killed at $at, inside the save ($touched calls on the index done): nothing of it kept"
    else
      lost=$((lost + 1))
      echo "round $round: killed at $at, before the save began ($calls calls on the index in the round)"
    fi
  elif [ "$after" = "$expected_whole" ]; then
    saved=$((saved + 1))
    echo "round $round: killed at $at, the card saved"
  else
    printf 'FAIL: round %s: expected\n%s\n(or without the last line), found\n%s\n' "$round" "$expected_whole" "$after" >&2
    exit 1
  fi
  before=$after
done
# korvilen-chart reads what is left.
[ "$(XDG_DATA_HOME="$work/data" "$chart" --cards | grep -c '"name":"card-')" = "$saved" ] ||
  { echo "FAIL: korvilen-chart does not list the $saved saved cards" >&2; exit 1; }
[ $inside -gt 0 ] || { echo "FAIL: no kill came inside a save" >&2; exit 1; }
echo "$rounds kills of the program saving a card: $saved cards saved whole, $inside killed inside the save and not" \
     "kept, $lost killed before it; every card saved before each kill still there, whole"
