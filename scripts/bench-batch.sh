#!/usr/bin/env bash
# Builds the release preset and measures korvilen-chart's speed: the Google
# Benchmark figures (four pillars, a full chart with its texts, a chart and its
# JSON line), then the full batch of 749,952 lines (every day 1-31 of every
# month and year 1924-2007, impossible dates included, x 12 hours x 2 sexes)
# written to /dev/null, best of three runs; then the same with --extended.
#
# BUILD_DIR=... uses another build folder (configured as a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=${BUILD_DIR:-build-release}
if [ -z "${BUILD_DIR:-}" ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKORVILEN_BUILD_UI=OFF -DKORVILEN_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target korvilen-chart chart_bench -j "$(nproc)"

echo "=== Google Benchmark ==="
"$build/bin/chart_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

input=$(mktemp)
trap 'rm -f "$input"' EXIT
awk 'BEGIN { for (y = 1924; y <= 2007; y++) for (m = 1; m <= 12; m++)
             for (d = 1; d <= 31; d++) for (h = 1; h <= 12; h++) for (s = 1; s <= 2; s++)
               print d, m, y, h, s }' > "$input"
lines=$(wc -l < "$input")

echo "=== korvilen-chart --batch, $lines lines to /dev/null (best of three) ==="
# Wall-clock time is what counts; user and system CPU time show how much of it
# was ours when other work shares the machine.
TIMEFORMAT='%R %U %S'
best=""
for run in 1 2 3; do
  read -r real user sys < <({ time "$build/bin/korvilen-chart" --batch < "$input" > /dev/null; } 2>&1)
  echo "run $run: ${real} s elapsed, ${user} s user, ${sys} s system"
  if [ -z "$best" ] || awk "BEGIN { exit !($real < $best) }"; then best=$real; fi
done
bytes=$("$build/bin/korvilen-chart" --batch < "$input" | wc -c)
echo "best: $best s for $lines lines ($bytes bytes of JSON); load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "=== korvilen-chart --batch --extended, the same lines (best of three) ==="
best=""
for run in 1 2 3; do
  read -r real user sys < <({ time "$build/bin/korvilen-chart" --batch --extended < "$input" > /dev/null; } 2>&1)
  echo "run $run: ${real} s elapsed, ${user} s user, ${sys} s system"
  if [ -z "$best" ] || awk "BEGIN { exit !($real < $best) }"; then best=$real; fi
done
bytes=$("$build/bin/korvilen-chart" --batch --extended < "$input" | wc -c)
echo "best: $best s for $lines lines ($bytes bytes of JSON); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
