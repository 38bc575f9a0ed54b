#!/usr/bin/env bash
# Measures the window under a virtual display: start to window shown, a
# calculation from the press of "Произвести расчет" to the window repainted,
# and peak memory (of the timing run and of the program itself after start).
# Usage: bash scripts/measure-window.sh [build-dir]   (default: build-measure)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--under-display" ]; then
  build=$2
  # No session bus, so none is started for the display and left behind.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  # Warm the file cache once so that the start figures measure the program,
  # not the disk.
  "$build/bin/window_timing" >/dev/null 2>&1
  for i in 1 2 3 4 5; do
    echo "--- run $i"
    "$build/bin/window_timing" "$(date +%s%N)" 2>/dev/null
  done
  # The program itself: its peak memory a second after start.
  "$build/bin/korvilen" 2>/dev/null &
  pid=$!
  sleep 1
  echo "--- korvilen a second after start: $(grep VmHWM "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi

bash scripts/deps.sh
build=${1:-build-measure}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVILEN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target korvilen window_timing -j "$(nproc)" >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --under-display "$build"
