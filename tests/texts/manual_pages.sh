#!/usr/bin/env bash
# The manual pages (English and Russian) as man shows them: no warning from
# man --warnings, and the program's names never broken across lines ("korvi-"
# at a line's end, "len(1)" at the next one's start) at any width from a
# narrow terminal to a wide one. Then the AppStream metadata and the desktop
# entry as their validators see them.
#
# Usage: manual_pages.sh SOURCE_DIR
# Exit 77 (skipped) when a tool is missing, except under CI=true, where
# scripts/deps.sh has installed everything and a missing tool is a failure.
set -euo pipefail

source_dir=${1:?source directory}
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

missing=()
for tool in man groff preconv python3 appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "${CI:-}" = true ]; then echo "FAIL: missing ${missing[*]} (scripts/deps.sh installs them)" >&2; exit 1; fi
  echo "Skipped: missing ${missing[*]} (bash scripts/deps.sh installs them)"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvilen-man.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Prints the lines of a rendered page that end in a hyphen after a piece of
# "korvilen-chart" (groff's hyphen is U+2010).
cat >"$scratch/broken_names.py" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.search(r"(\S+)[\u2010-]\s*$", line)
    if m and "korvilen-chart".startswith(m.group(1).lower().replace("\u2010", "-")):
        print(line.rstrip())
PY

pages=(packaging/man/korvilen.1 packaging/man/korvilen-chart.1 packaging/man/ru/korvilen.1
       packaging/man/ru/korvilen-chart.1)
for page in "${pages[@]}"; do
  # man's own warnings, as a reader's terminal gets the page; no pager.
  if ! LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat \
       man --warnings -E UTF-8 -l "$source_dir/$page" >"$scratch/out" 2>"$scratch/err"; then
    problem "$page: man failed: $(cat "$scratch/err")"
  elif [ -s "$scratch/err" ]; then
    problem "$page: $(cat "$scratch/err")"
  fi
  # The formatter man calls (groff after preconv) at every line length from
  # a narrow terminal's to a wide one's: the page once for each, in one run.
  for width in $(seq 30 130); do
    printf '.nr LL %sn\n.nr LT %sn\n' "$width" "$width"
    cat "$source_dir/$page"
  done >"$scratch/widths.man"
  preconv "$scratch/widths.man" | groff -man -Tutf8 -P-cbu >"$scratch/widths" 2>/dev/null
  lengths=$(awk '{ print length($0) }' "$scratch/widths" | sort -un | wc -l)
  [ "$lengths" -ge 50 ] || problem "$page: rendered at only $lengths line lengths"
  broken=$(python3 "$scratch/broken_names.py" "$scratch/widths")
  [ -z "$broken" ] || problem "$page breaks a name at the end of a line:"$'\n'"$broken"
done

appstreamcli validate --no-net "$source_dir/packaging/ru.korvilen.Korvilen.metainfo.xml" >"$scratch/as" 2>&1 ||
  problem "appstreamcli rejects the metadata: $(cat "$scratch/as")"
desktop-file-validate "$source_dir/packaging/ru.korvilen.Korvilen.desktop" ||
  problem "desktop-file-validate rejects the desktop entry"

[ "$fail" -eq 0 ] && echo PASS
exit "$fail"
