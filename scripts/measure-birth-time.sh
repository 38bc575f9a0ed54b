#!/usr/bin/env bash
# Measures the dialog "Время и место рождения" under a virtual display (Ctrl+T
# to painted, a keystroke in the place field, a change of the clock time) and
# the conversion itself (Google Benchmark: birth_time_bench).
# Usage: bash scripts/measure-birth-time.sh [build-dir]   (default: build-measure)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--under-display" ]; then
  # No session bus, so none is started for the display and left behind.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  "$2/bin/birth_time_timing" >/dev/null 2>&1  # warms the file cache
  for i in 1 2 3; do
    echo "--- run $i"
    "$2/bin/birth_time_timing" 2>/dev/null
  done
  exit 0
fi

bash scripts/deps.sh
build=${1:-build-measure}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVILEN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target birth_time_timing birth_time_bench -j "$(nproc)" >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/bin/birth_time_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --under-display "$build"
