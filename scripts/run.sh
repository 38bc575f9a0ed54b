#!/usr/bin/env bash
# Builds Korvilen (release preset) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build-release/bin/korvilen
fi
echo "No display here: showing a chart with korvilen-chart instead (born 15 May 1980, 9:00-11:00, female)."
echo "On a desktop this command opens the window: build-release/bin/korvilen"
exec build-release/bin/korvilen-chart 15 5 1980 6 2
