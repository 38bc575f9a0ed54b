#!/usr/bin/env bash
# Measures korvilen-chart --batch --years: all 749,952 lines (every day 1-31
# of every month and year 1924-2007, impossible dates included, x 12 hours x
# 2 sexes) with every year 1924-2100, written to /dev/null, once (it writes
# about a hundred gigabytes of JSON); then the same lines with one year.
#
# BUILD_DIR=... uses another build folder (configured as a release build);
# without it the release preset is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${BUILD_DIR:-build-release}
if [ -z "${BUILD_DIR:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build "$build" --target korvilen-chart -j "$(nproc)"
fi

input=$(mktemp)
trap 'rm -f "$input"' EXIT
awk 'BEGIN { for (y = 1924; y <= 2007; y++) for (m = 1; m <= 12; m++)
             for (d = 1; d <= 31; d++) for (h = 1; h <= 12; h++) for (s = 1; s <= 2; s++)
               print d, m, y, h, s }' > "$input"
lines=$(wc -l < "$input")

# Wall-clock time is what counts; user and system CPU time show how much of it
# was ours when other work shares the machine.
TIMEFORMAT='%R s elapsed, %U s user, %S s system'
for years in 1924-2100 2026; do
  echo "=== korvilen-chart --batch --years $years, $lines lines to /dev/null ==="
  { time "$build/bin/korvilen-chart" --batch --years "$years" < "$input" > /dev/null; } 2>&1
  sample=$(head -n 8928 "$input" | "$build/bin/korvilen-chart" --batch --years "$years" | wc -c)
  echo "JSON of the first 8,928 lines (the births of 1924): $sample bytes;" \
       "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
done
