#!/usr/bin/env bash
# The program and the chart command leave no trace: run through real
# calculations, the element window, help and the about box, with HOME, the
# XDG folders, TMPDIR and the current directory pointed at fresh empty
# folders, under strace -f. Nothing may be created or changed in those
# folders, no call may create, write, rename or remove a file anywhere (but
# /dev and /proc), and no network socket may be opened.
# Then a session that saves the chart (save_session.sh) may write the two
# files the user chose and nothing else, and only as a safe save writes.
# Then a session that keeps a card (cards_session.sh) may make the card
# index's folder and write its database and the database's -wal and -shm
# files, nothing else; korvilen-chart reading the index meanwhile writes
# nothing at all.
#
# usage: no_trace.sh KORVILEN KORVILEN_CHART
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
korvilen=$1
chart=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh="$work/fresh"
mkdir -p "$fresh"/{home,config,cache,data,state,runtime,tmp,cwd}
chmod 700 "$fresh/runtime"
clean_env=(env HOME="$fresh/home" XDG_CONFIG_HOME="$fresh/config" XDG_CACHE_HOME="$fresh/cache"
           XDG_DATA_HOME="$fresh/data" XDG_STATE_HOME="$fresh/state" XDG_RUNTIME_DIR="$fresh/runtime"
           TMPDIR="$fresh/tmp" QT_QPA_PLATFORM=xcb
           # No session bus: without this, libdbus would start one for the
           # display (dbus-x11) that outlives the test.
           DBUS_SESSION_BUS_ADDRESS=disabled:
           # LeakSanitizer cannot work under strace (a sanitizer build only).
           ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
listing() { find "$fresh" -printf '%p %y %s %m %T@\n' | sort; }
listing >"$work/before"

# The window, driven by a user's clicks.
(cd "$fresh/cwd" && xvfb-run -a -s "-screen 0 1024x768x24" \
   bash "$here/window_session.sh" "$work/shots" "$work/korvilen.strace" "${clean_env[@]}" "$korvilen")
cat "$work/shots/result"
grep -qx 'exit=0' "$work/shots/result" || { echo "the program did not end normally" >&2; exit 1; }

# The chart command: text, JSON, a batch with good, impossible and bad lines.
printf '5 2 1972 6 2\n29 2 1925 1 1\nnonsense\n31 12 2007 12 1\n' >"$work/batch"
cd "$fresh/cwd"
for args in "5 2 1972 6 2" "--json 1 1 1924 1 1" "--batch" "31 4 1980 1 1" "--help"; do
  # shellcheck disable=SC2086
  "${clean_env[@]}" strace -f -qq -o "$work/chart-${args// /_}.strace" -e trace=%file,%network,%process \
    "$chart" $args <"$work/batch" >/dev/null 2>&1 || true
done
cd "$work"

listing >"$work/after"
status=0
# The checker must see a write and a network socket when there is one.
strace -f -qq -o "$work/probe.trace" -e trace=%file,%network \
  python3 -c "import socket; open('$work/probe', 'w'); socket.socket(socket.AF_INET)"
if python3 "$here/trace_check.py" "$work/probe.trace" >/dev/null; then
  echo "the trace checker missed a write and a socket" >&2
  exit 1
fi
# ... also when another file in the same folder may be written.
if python3 "$here/trace_check.py" --allow "$work/other" "$work/probe.trace" >/dev/null; then
  echo "the trace checker let a write through for another file" >&2
  exit 1
fi

if ! diff "$work/before" "$work/after"; then
  echo "files were created or changed in the fresh folders (above)" >&2
  status=1
fi
python3 "$here/trace_check.py" "$work"/*.strace || status=1
# The calculations really ran: the chart differs from the empty window.
if compare -metric AE "$work/shots/start.png" "$work/shots/calc2.png" null: 2>/dev/null; then
  echo "the window shows no chart after a calculation" >&2
  status=1
fi
[ $status = 0 ] || exit $status

# The session that saves: the chart copied, the context menu, the save
# dialog cancelled, a PNG under the proposed name in the Pictures folder the
# dialog starts in, a PDF under a typed name. Only those two files appear;
# Qt's QtProject.conf nowhere.
mkdir "$fresh/home/Pictures"
png="$fresh/home/Pictures/карта-1.01.1924.png"
pdf="$fresh/home/chart.pdf"
# Folders change their times when a file appears in them; their listing here leaves times out.
save_listing() { find "$fresh" \( -type d -printf '%p d %m\n' \) -o -printf '%p %y %s %m %T@\n' | sort; }
save_listing >"$work/before_save"
(cd "$fresh/cwd" && xvfb-run -a -s "-screen 0 1024x768x24" \
   bash "$here/save_session.sh" "$work/save_shots" "$work/save.strace" "$png" "$pdf" "${clean_env[@]}" "$korvilen")
cat "$work/save_shots/result"
grep -qx 'exit=0' "$work/save_shots/result" || { echo "the saving session did not end normally" >&2; exit 1; }
save_listing >"$work/after_save"
changes=$(diff "$work/before_save" "$work/after_save" | grep '^[<>]' | cut -d' ' -f1-3 || true)
expected=$(printf '> %s f\n' "$pdf" "$png" | sort)
if [ "$changes" != "$expected" ]; then
  printf 'the saving session changed other than the two chosen files:\n%s\n' "$changes" >&2
  status=1
fi
head -c 8 "$png" | grep -q PNG || { echo "$png is no PNG" >&2; status=1; }
head -c 5 "$pdf" | grep -q '%PDF' || { echo "$pdf is no PDF" >&2; status=1; }
python3 "$here/trace_check.py" --allow "$png" --allow "$pdf" "$work/save.strace" || status=1
[ $status = 0 ] || exit $status

# The session that keeps a card: the index's folder and its file appear
# (the log and its index, -wal and -shm, are gone again after a normal end).
index_dir="$fresh/data/korvilen"
index="$index_dir/cards.sqlite"
save_listing >"$work/before_cards"
(cd "$fresh/cwd" && xvfb-run -a -s "-screen 0 1024x768x24" \
   bash "$here/cards_session.sh" "$work/cards_shots" "$work/cards.strace" "$chart" "Anna Petrova" \
   "${clean_env[@]}" "$korvilen")
cat "$work/cards_shots/result"
grep -qx 'exit=0' "$work/cards_shots/result" || { echo "the card session did not end normally" >&2; exit 1; }
save_listing >"$work/after_cards"
changes=$(diff "$work/before_cards" "$work/after_cards" | grep '^[<>]' | cut -d' ' -f1-3 || true)
expected=$(printf '> %s\n' "$index_dir d" "$index f" | sort)
if [ "$changes" != "$expected" ]; then
  printf 'the card session changed other than the card index:\n%s\n' "$changes" >&2
  status=1
fi
grep -q '"name":"Anna Petrova"' "$work/cards_shots/cards.jsonl" ||
  { echo "korvilen-chart did not list the card the window saved" >&2; status=1; }
python3 "$here/trace_check.py" --allow "$index" --allow "$index-wal" --allow "$index-shm" \
  --allow-folder "$index_dir" "$work/cards.strace" || status=1
# ... which the trace shows: without them allowed, the checker finds writes.
if python3 "$here/trace_check.py" "$work/cards.strace" >/dev/null; then
  echo "the card session's trace shows no write of the card index" >&2
  status=1
fi
python3 "$here/trace_check.py" "$work/cards.strace.chart" || status=1
# The card index read with no program running: nothing written either.
"${clean_env[@]}" strace -f -qq -o "$work/chart-cards.strace" -e trace=%file,%network,%process \
  "$chart" --cards >/dev/null || status=1
save_listing >"$work/after_read"
diff "$work/after_cards" "$work/after_read" || { echo "korvilen-chart --cards changed files" >&2; status=1; }
python3 "$here/trace_check.py" "$work/chart-cards.strace" || status=1
exit $status
