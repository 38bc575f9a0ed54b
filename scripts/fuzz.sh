#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS (default 60),
# starting from its seed corpus (fuzz/corpus/<target>/). Prints the runs and
# the findings of each; exits 1 when any target found a crash, a hang, a leak
# or a sanitizer report (the input that did it is kept and named).
#
#   bash scripts/fuzz.sh            # a minute per target
#   bash scripts/fuzz.sh 600        # a longer run
#
# FUZZ_BUILD_DIR overrides the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

bash scripts/deps.sh
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target korvilen_fuzzers -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"

failed=0
summary=()
# Each line of the manifest: target name, tab, its seed folder.
while IFS=$'\t' read -r name seeds; do
  bin=$build/bin/$name
  [ -x "$bin" ] && [ -d "$seeds" ] || { echo "missing $bin or its seeds $seeds" >&2; exit 2; }
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  log="$work/$name/log"
  echo "=== $name: $seconds s from $(find "$seeds" -type f | wc -l) seeds ==="
  # New inputs go to the scratch corpus; the committed seeds stay as they are.
  status=0
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
         -artifact_prefix="$work/$name/findings/" "$work/$name/corpus" "$seeds" </dev/null >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$work/$name/findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|_fuzz: |Test unit written' "$log" | head -20 || true
    summary+=("$(printf '%-16s %9s runs %5s s  FINDING (exit %s): %s' "$name" "${runs:-?}" "${took:-?}" "$status" \
                "$(find "$work/$name/findings" -type f | head -3 | tr '\n' ' ')")")
  else
    summary+=("$(printf '%-16s %9s runs %5s s  no findings, corpus %s inputs' "$name" "$runs" "$took" \
                "$(find "$work/$name/corpus" -type f | wc -l)")")
  fi
done <"$build/fuzz-targets.tsv"

echo "=== fuzz summary ($seconds s per target; logs in $work) ==="
printf '%s\n' "${summary[@]}"
exit "$failed"
