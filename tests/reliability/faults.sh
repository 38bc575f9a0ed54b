#!/usr/bin/env bash
# Faults around the real program: its companion library and help file
# missing, damaged, empty, huge (100 MB, sparse), not text, swapped for a
# directory, a FIFO or a dangling link; copies planted in the current
# directory; the program started from another directory, by a relative path
# and through a symbolic link in a folder with files of its own.
#
# Each case copies the program into a fresh folder, arranges the fault, and
# runs one whole session with it under a virtual X server and strace
# (window_session.sh). Every case must end normally (no crash, no hang), show
# the same charts and element text as an intact installation (the program's
# own resources stand in for a bad library), work on after help and the about
# box, and never touch a file named Qirv.dll or TAVOLKIN.HLP anywhere but
# beside the real program. A bad help file gives the viewer's message, a good
# one its document.
#
# usage: faults.sh KORVILEN
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$(readlink -f "$1")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL $case: $*" >&2
  failures=$((failures + 1))
}

# A fresh installation: the program with its two companions.
install_to() {
  mkdir -p "$1"
  cp "$bin/korvilen" "$bin/Qirv.dll" "$bin/TAVOLKIN.HLP" "$1/"
}

# Runs the session: case name, directory to start in, then the command.
session() {
  local dir=$1 try
  shift
  # A virtual X server that was not ready to take the program is the test
  # machine's fault, not the program's: that session is run once more.
  for try in 1 2; do
    rm -rf "$work/$case/shots" "$work/$case/trace"
    (cd "$dir" && timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
       bash "$here/window_session.sh" "$work/$case/shots" "$work/$case/trace" \
       env QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@") \
       >"$work/$case/session.log" 2>&1
    grep -qE 'could not connect to display|no Qt platform plugin could be initialized' "$work/$case/session.log" || break
    echo "note $case: the X server was not ready; running the session again" >&2
  done
  result=$(cat "$work/$case/shots/result" 2>/dev/null)
}

same_picture() {  # a b
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

# Checks of every case; $1: the real program's folder, $2: "good" or "bad" help.
check() {
  local prog_dir help_title touched
  prog_dir=$(readlink -f "$1")
  grep -qx 'exit=0' <<<"$result" || { fail "did not end normally: $result"; tail -5 "$work/$case/session.log" >&2; return; }
  help_title=$(sed -n 's/^help_title=//p' <<<"$result")
  if [ "$case" != baseline ]; then
    for shot in calc2 element; do
      same_picture "$work/baseline/shots/$shot.png" "$work/$case/shots/$shot.png" ||
        fail "$shot differs from an intact installation"
    done
  fi
  same_picture "$work/$case/shots/calc2.png" "$work/$case/shots/calc3.png" ||
    fail "the chart changed after help and the about box"
  if [ "$case" = baseline ]; then
    :
  elif [ "$2" = good ]; then
    [ "$help_title" = "$good_help_title" ] || fail "help shows '$help_title', not the program's help file"
  else
    [ "$help_title" = "Справка" ] || fail "help shows '$help_title' for a help file it cannot show"
  fi
  # File calls that name a companion anywhere but beside the real program.
  touched=$(grep -E '"[^"]*(Qirv\.dll|TAVOLKIN\.HLP)' "$work/$case/trace" |
            grep -oE '"[^"]*(Qirv\.dll|TAVOLKIN\.HLP)[^"]*"' | tr -d '"' | sort -u |
            grep -vE "^$prog_dir/(Qirv\.dll|TAVOLKIN\.HLP)$")
  [ -z "$touched" ] || fail "looked for companions elsewhere: $(echo $touched)"
  grep -qE "\"$prog_dir/Qirv\.dll\"" "$work/$case/trace" || fail "never looked for the library beside the program"
  [ "$failures" -eq "$before" ] && echo "ok   $case"
}

run_case() {  # case, help verdict, program folder, start folder, command...
  case=$1
  local verdict=$2 prog=$3 start=$4
  shift 4
  before=$failures
  mkdir -p "$work/$case"
  session "$start" "$@"
  check "$prog" "$verdict"
}

# --- an intact installation, started from an empty directory -------------
case=baseline
install_to "$work/$case/prog"
mkdir -p "$work/$case/cwd"
run_case baseline good "$work/baseline/prog" "$work/baseline/cwd" "$work/baseline/prog/korvilen"
good_help_title=$(sed -n 's/^help_title=//p' <<<"$result")
[ -n "$good_help_title" ] && [ "$good_help_title" != "Справка" ] || fail "the intact help file is not shown"
[ "$failures" -eq 0 ] || { echo "baseline failed; nothing to compare with" >&2; exit 1; }

# --- faults of the two companions -----------------------------------------
make_case() {  # case; arranges prog/ and cwd/ and leaves $p set
  case=$1
  p=$work/$case/prog
  install_to "$p"
  mkdir -p "$work/$case/cwd"
}

make_case missing
rm "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
run_case missing bad "$p" "$work/$case/cwd" "$p/korvilen"

make_case damaged_and_empty
printf '\xff' | dd of="$p/Qirv.dll" bs=1 seek=40000 conv=notrunc status=none
: >"$p/TAVOLKIN.HLP"
run_case damaged_and_empty bad "$p" "$work/$case/cwd" "$p/korvilen"

make_case directories
rm "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
mkdir "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
run_case directories bad "$p" "$work/$case/cwd" "$p/korvilen"

make_case fifos
rm "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
mkfifo "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
run_case fifos bad "$p" "$work/$case/cwd" "$p/korvilen"

make_case huge
truncate -s 100M "$p/Qirv.dll" "$p/TAVOLKIN.HLP"
run_case huge bad "$p" "$work/$case/cwd" "$p/korvilen"

make_case dangling_and_binary
rm "$p/Qirv.dll"
ln -s "$work/nowhere/Qirv.dll" "$p/Qirv.dll"
head -c 65536 "$p/korvilen" >"$p/TAVOLKIN.HLP"
run_case dangling_and_binary bad "$p" "$work/$case/cwd" "$p/korvilen"

# --- where the program looks ----------------------------------------------
# Intact companions only in the current directory; the program, started by a
# relative path from there, has none beside it and must not take these.
make_case planted_in_current_dir
mv "$p/Qirv.dll" "$p/TAVOLKIN.HLP" "$work/$case/cwd/"
run_case planted_in_current_dir bad "$p" "$work/$case/cwd" ../prog/korvilen

# Started through a symbolic link in a folder with companions of its own (a
# damaged library, a help file with another title) and from a current
# directory with more of them: only the real program's folder counts.
make_case symlink_start
mkdir -p "$work/$case/link"
ln -s "$p/korvilen" "$work/$case/link/korvilen"
planted_help='<html><head><meta charset="utf-8"><title>Чужая справка</title></head><body><a name="contents"></a>x</body></html>'
for d in "$work/$case/link" "$work/$case/cwd"; do
  head -c 4096 "$p/Qirv.dll" >"$d/Qirv.dll"
  echo "$planted_help" >"$d/TAVOLKIN.HLP"
done
run_case symlink_start good "$p" "$work/$case/cwd" "$work/$case/link/korvilen"

echo "$failures failures"
[ "$failures" -eq 0 ]
