#!/usr/bin/env bash
# Measures saving the chart under a virtual display: from Ctrl+S's Return in
# the save dialog to the file written, for a PNG and a PDF, and their sizes;
# then the chart's page alone, from the chart on screen to the file, written
# as PDF (goal: under 150 ms), printed to a PDF file (under 300 ms) and
# written as PNG at 200 dpi; then korvilen --pdf as a command, start to end.
# Usage: bash scripts/measure-save.sh [build-dir]   (default: build-dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-dev}
cmake --build "$build" --target save_timing korvilen -j 2 | tail -1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# No session bus, so none is started for the display and left behind.
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/save_timing" "$out" 2>/dev/null
# The command, as a script runs it: the process from start to exit.
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$build/bin/korvilen" --pdf "$out/command-$i.pdf" 15 5 1980 6 2 2>/dev/null
  echo $(( ($(date +%s%N) - start) / 1000000 ))
done | sort -n | awk '{ t[NR] = $1 } END { printf "korvilen --pdf (a whole process): median %d ms, worst %d ms (%d runs)\n", t[int((NR + 1) / 2)], t[NR], NR }'
