#!/usr/bin/env bash
# Measures saving the chart under a virtual display: from Ctrl+S's Return in
# the save dialog to the file written, for a PNG and a PDF, and their sizes.
# Usage: bash scripts/measure-save.sh [build-dir]   (default: build-dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-dev}
cmake --build "$build" --target save_timing -j 2 | tail -1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# No session bus, so none is started for the display and left behind.
DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/save_timing" "$out" 2>/dev/null
