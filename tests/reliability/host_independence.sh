#!/usr/bin/env bash
# The chart must not depend on the machine's time zone, daylight saving or
# locale. Runs korvilen-chart --batch over every day 1-31 of every month of
# 1986-1991 (the years China kept daylight saving) x 12 hours x 2 sexes, and
# a sample of all other years, under several time zones and locales, and
# compares each output with the run under a plain UTC, C.UTF-8 environment.
#
# usage: host_independence.sh KORVILEN_CHART
set -euo pipefail
chart=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The zones must really be known to this machine, or TZ=... silently means UTC.
zone_check() {  # zone date expected-offset
  local got
  got=$(TZ=$1 date -d "$2" +%z)
  [ "$got" = "$3" ] || { echo "time zone $1 not installed (tzdata?): $2 gives $got, not $3" >&2; exit 1; }
}
zone_check Asia/Shanghai '1988-06-01 12:00' +0900       # China's summer time
zone_check Asia/Shanghai '1988-12-01 12:00' +0800
zone_check Europe/Moscow '1988-06-01 12:00' +0400
zone_check America/Los_Angeles '1988-06-01 12:00' -0700

awk 'BEGIN {
  for (y = 1924; y <= 2007; ++y) {
    full = (y >= 1986 && y <= 1991)
    for (m = 1; m <= 12; ++m)
      for (d = 1; d <= 31; ++d) {
        # Outside the summer-time years: the turns of months and of the
        # solar terms, and leap days, at three hours.
        if (!full && d != 1 && d != 4 && d != 5 && d != 6 && d != 7 && d != 8 && d != 21 && d != 22 && d < 29) continue
        for (h = 1; h <= 12; ++h)
          for (s = 1; s <= 2; ++s)
            if (full || h == 1 || h == 7 || h == 12) printf "%d %d %d %d %d\n", d, m, y, h, s
      }
  }
}' >"$work/input"
lines=$(wc -l <"$work/input")

run() {  # name, then env assignments
  local name=$1
  shift
  env -i PATH="$PATH" "$@" "$chart" --batch <"$work/input" >"$work/$name.out"
  [ "$(wc -l <"$work/$name.out")" -eq "$lines" ] || { echo "$name: wrong number of output lines" >&2; exit 1; }
}

run base TZ=UTC LANG=C.UTF-8
# The reference must hold real charts, not only errors.
grep -q '"element_button":"Button_' "$work/base.out" || { echo "no charts in the reference output" >&2; exit 1; }
status=0
run shanghai TZ=Asia/Shanghai LANG=C.UTF-8
run moscow TZ=Europe/Moscow LANG=C.UTF-8
run los_angeles TZ=America/Los_Angeles LANG=C.UTF-8
run c_locale TZ=Asia/Shanghai LANG=C LC_ALL=C
run posix_tz TZ=CST-8CDT-9,M4.2.0/2,M9.2.0/3 LC_ALL=POSIX
run unset_env
for name in shanghai moscow los_angeles c_locale posix_tz unset_env; do
  if cmp -s "$work/base.out" "$work/$name.out"; then
    echo "$name: same $lines charts"
  else
    echo "$name: output differs from UTC/C.UTF-8:" >&2
    diff "$work/base.out" "$work/$name.out" | head -5 >&2
    status=1
  fi
done
echo "$lines inputs, sha256 $(sha256sum <"$work/base.out" | cut -c1-16)"
exit $status
