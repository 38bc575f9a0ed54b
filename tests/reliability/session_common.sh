# What the scripted sessions with the real program share; sourced by them, not
# run. The sourcing script sets `session` (its name, for messages) and `out`
# (its folder of screenshots and the result file) first.

fail() {
  echo "$session: $*" >&2
  echo "exit=fail" >"$out/result"
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

# start_program STRACE_LOG COMMAND...: starts COMMAND in the background, under
# strace -f recording file, network and process calls unless STRACE_LOG is "".
# Sets runner (the background job) and pid (the program's own process:
# strace's child when traced).
start_program() {
  local trace=$1
  shift
  if [ -n "$trace" ]; then
    strace -f -qq -o "$trace" -e trace=%file,%network,%process -e signal=none "$@" &
  else
    "$@" &
  fi
  runner=$!
  pid=$runner
  if [ -n "$trace" ]; then
    pid=
    for _ in $(seq 100); do
      pid=$(pgrep -P "$runner" | head -1) && [ -n "$pid" ] && break
      sleep 0.1
    done
    [ -n "$pid" ] || fail "program did not start under strace"
  fi
}

# A visible top-level window of the program with this exact title, or none
# after 20 s.
find_window() {
  local id
  # Up to a minute: a sanitizer build under strace on a busy two-core machine
  # can take well over twenty seconds to show its first window. A program
  # that has ended is noticed at once.
  for _ in $(seq 600); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
gone() {  # window id: waits until it is no longer shown
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Clicks at x,y inside a window (its client area's top left is 0,0).
click() {  # window x y [button]
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.4
}

# Clicks "Выход" in the main window ($main) and sets status to the program's
# exit status, or "hang" (the program then killed) when it does not end.
quit_program() {
  click "$main" 584 319
  status=hang
  for _ in $(seq 200); do
    if ! kill -0 "$runner" 2>/dev/null; then
      wait "$runner"
      status=$?
      break
    fi
    sleep 0.1
  done
  if [ "$status" = hang ]; then
    kill -9 "$pid" 2>/dev/null
    wait "$runner" 2>/dev/null
  fi
}
