#!/usr/bin/env bash
# Builds Korvilen and runs every test, on the dev preset and under
# AddressSanitizer and UndefinedBehaviorSanitizer (asan preset), then fuzzes
# every place where outside bytes enter the program for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
for preset in dev asan; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The fuzz targets (clang, libFuzzer), briefly; `bash scripts/fuzz.sh 600`
# fuzzes ten minutes a target.
echo "=== fuzz ==="
bash scripts/fuzz.sh 45
