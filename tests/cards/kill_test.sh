#!/usr/bin/env bash
# Nothing committed is lost: a program changing the card index (kill_driver,
# the real storage code) is killed with SIGKILL at random moments, again and
# again, for a few seconds; after every kill the index must pass PRAGMA
# integrity_check and hold exactly the cards of every change that had
# returned, with the change under way either wholly there or not at all.
# Every tenth round starts a new index, so kills land while the file is made,
# too. Every other round, before the check, korvilen-chart reads the index as
# the kill left it (log not yet recovered): it must list exactly the committed
# cards, or say that the window has to recover the log first. Then two
# programs save into one index at once (the first of them making it) without
# a "database is locked", and korvilen-chart reads it meanwhile.
#
# usage: kill_test.sh KILL_DRIVER KORVILEN_CHART [SECONDS [ROUNDS]]
# (kills for SECONDS, 6 unless given, and at least ROUNDS times, 100 unless given)
set -uo pipefail
driver=$1
chart=$2
seconds=${3:-6}
least=${4:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/ready"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rounds=0
inside=0
before=0
after=0
read_ok=0
read_later=0
seed=$RANDOM
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ] || [ $rounds -lt "$least" ]; do
  if [ $((rounds % 10)) = 0 ]; then
    seed=$((seed + 1))
    folder="$work/index-$seed"
    db="$folder/korvilen/cards.sqlite"
    log="$work/log-$seed"
  fi
  "$driver" work "$db" "$log" "$seed" >"$work/ready" 2>"$work/work.err" &
  pid=$!
  # Once it is ready to open the index (its start takes longer than its
  # changes under the sanitizers; ten seconds at most: one that ends without
  # saying so fails below), between none and forty milliseconds of work:
  # inside the opening or the making of the file, inside one change or
  # another, or between them.
  read -r -t 10 _ <"$work/ready"
  sleep "$(printf '0.%03d' $((RANDOM % 40)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?
  # The driver ends only by the kill (137); an error of its own is a failure.
  [ $status = 137 ] || { cat "$work/work.err" >&2; fail "round $rounds: the driver ended with $status"; }
  # The kill came inside a change (or after it, before the driver logged it)
  # when the change under way is the first the log does not list.
  listed=$(cat "$log" 2>/dev/null | wc -l)
  underway=$(cat "$log.underway" 2>/dev/null)
  [ -n "$underway" ] && [ $((underway)) = "$listed" ] && inside=$((inside + 1))
  # Every other round, to keep the whole within seconds.
  read_status=skipped
  if [ $((rounds % 2)) = 0 ]; then
    read=$(XDG_DATA_HOME="$folder" "$chart" --cards 2>"$work/read.err")
    read_status=$?
  fi
  result=$("$driver" check "$db" "$log" "$seed") || fail "round $rounds (seed $seed): the index is not what the committed changes left"
  case $result in
    before*) before=$((before + 1)) ;;
    after*) after=$((after + 1)) ;;
  esac
  if [ $read_status = skipped ]; then
    :
  elif [ $read_status = 0 ]; then
    # The same cards as the check found (their number: every name is unique).
    count=$(printf '%s' "$read" | grep -c '^{"id":')
    [ "$count" = "${result#* }" ] ||
      fail "round $rounds (seed $seed): korvilen-chart read $count cards where the index holds ${result#* }"
    read_ok=$((read_ok + 1))
  elif grep -q 'ещё не восстановлен' "$work/read.err"; then
    read_later=$((read_later + 1))
  else
    cat "$work/read.err" >&2
    fail "round $rounds (seed $seed): korvilen-chart could not read the index after the kill"
  fi
  rounds=$((rounds + 1))
done
changes=$(cat "$work"/log-*[0-9] 2>/dev/null | wc -l)
echo "$rounds kills, $inside of them inside a change; $changes changes committed; the change under way was" \
     "found committed after $after kills, not at all after $before; korvilen-chart read the killed index $read_ok times, and $read_later times" \
     "asked for the window to recover its log first"
# Kills must have landed inside changes, not only before the first.
[ $inside -gt 0 ] || fail "no kill came inside a change"

# Two programs at once, from no index, with a reader alongside.
db="$work/race/korvilen/cards.sqlite"
"$driver" race "$db" first 150 2>"$work/first.err" &
first=$!
"$driver" race "$db" second 150 2>"$work/second.err" &
second=$!
reads=0
while kill -0 $first 2>/dev/null || kill -0 $second 2>/dev/null; do
  XDG_DATA_HOME="$work/race" "$chart" --cards >/dev/null 2>"$work/read.err" ||
    { cat "$work/read.err" >&2; fail "korvilen-chart --cards failed while two programs saved"; }
  reads=$((reads + 1))
done
wait $first || { cat "$work/first.err" >&2; fail "the first program failed"; }
wait $second || { cat "$work/second.err" >&2; fail "the second program failed"; }
"$driver" count "$db" first 150 && "$driver" count "$db" second 150 || fail "cards missing after two programs saved"
echo "two programs saved 150 cards each at once; korvilen-chart read the index $reads times meanwhile"
