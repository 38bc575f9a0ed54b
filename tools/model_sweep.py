#!/usr/bin/env python3
"""Every one of the 749,952 inputs through korvilen-chart --batch and through
korvilen-chart --batch --extended (the detailed chart included), compared field
for field with the independent chart model (model.py).

  model_sweep.py --chart PATH [--jobs N] [--show N]

Prints the first differences in full and a count; exits 1 unless every input
gave exactly the model's line.

Python 3 standard library only.
"""

import argparse
import itertools
import json
import multiprocessing
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # importing the model leaves no __pycache__ in tools/
from model import chart, dumps

YEARS = range(1924, 2008)
ALL_INPUTS = 749952  # 84 years, 12 months, 31 days, 12 hours, 2 sexes


def all_inputs(years=YEARS):
    """Every day 1..31 of every month, impossible dates included."""
    for year in years:
        for month in range(1, 13):
            for day in range(1, 32):
                for hour in range(1, 13):
                    for sex in (1, 2):
                        yield day, month, year, hour, sex


def differences(expected, actual):
    """Field-by-field differences between two chart objects, as text lines."""
    out = []
    for key in list(expected) + [k for k in actual if k not in expected]:
        if key == "widgets" and isinstance(actual.get(key), dict) and key in expected:
            e, a = expected[key], actual[key]
            for name in list(e) + [n for n in a if n not in e]:
                if e.get(name) != a.get(name):
                    out.append(f"  {name}: expected {dumps(e.get(name))}, got {dumps(a.get(name))}")
            if list(e) != list(a) and set(e) == set(a):
                out.append("  widgets in a different order")
        elif key == "extended" and isinstance(actual.get(key), dict) and isinstance(expected.get(key), dict):
            e, a = expected[key], actual[key]
            found = []
            for part in ("pillars", "luck_start"):
                if part == "pillars" and isinstance(a.get(part), dict):
                    for place in ("hour", "day", "month", "year"):
                        if e[part][place] != a[part].get(place):
                            found.append(f"  extended {place}: expected {dumps(e[part][place])},"
                                         f" got {dumps(a[part].get(place))}")
                elif e.get(part) != a.get(part):
                    found.append(f"  extended {part}: expected {dumps(e.get(part))}, got {dumps(a.get(part))}")
            if not found and dumps(e) != dumps(a):
                found.append("  extended: same fields, different order")
            out += found
        elif expected.get(key) != actual.get(key):
            out.append(f"  {key}: expected {dumps(expected.get(key))}, got {dumps(actual.get(key))}")
    return out


def report(item, got, extended):
    """The report of one input whose output line is not the model's: its
    header line, then the differences."""
    lines = [" ".join(map(str, item)) + (" (--extended):" if extended else ":")]
    try:
        actual = json.loads(got)
    except ValueError as e:
        return lines + [f"  not JSON ({e}): {got[:200]}"]
    return lines + (differences(chart(*item, extended=extended), actual)
                    or ["  same fields, different form: " + got[:200]])


# The model's pillar columns come from a cache, so the same dict stands for the
# same column every time; its JSON text is kept beside it (the dicts live as
# long as the cache, so their ids stay theirs). Writing the columns out anew
# for every chart made the sweep take a third longer.
_column_texts = {}


def column_text(column):
    text = _column_texts.get(id(column))
    if text is None:
        text = _column_texts[id(column)] = dumps(column)
    return text


def expected_lines(item):
    """The model's line for korvilen-chart --batch and for --batch --extended:
    the same object, the second with "extended" as its last member."""
    c = chart(*item, extended=True)
    ext = c.pop("extended", None)
    plain = dumps(c)
    if ext is None:
        return plain, plain
    columns = ",".join(f'"{place}":{column_text(column)}' for place, column in ext["pillars"].items())
    return plain, f'{plain[:-1]},"extended":{{"pillars":{{{columns}}},"luck_start":{dumps(ext["luck_start"])}}}}}'


def sweep_years(job):
    """Runs the inputs of some years through korvilen-chart --batch and
    --batch --extended and compares each output line with the model. Returns
    the counts, the exit statuses and the reports of the first `show`
    differences."""
    chart_path, years, show = job
    reports = []
    checked = mismatched = 0
    feed = "".join(f"{d} {m} {y} {h} {s}\n" for d, m, y, h, s in all_inputs(years)).encode()
    with tempfile.TemporaryFile() as plain_feed, tempfile.TemporaryFile() as extended_feed:
        procs = []
        for option, stdin in (([], plain_feed), (["--extended"], extended_feed)):
            stdin.write(feed)
            stdin.seek(0)
            procs.append(subprocess.Popen([chart_path, "--batch"] + option, stdin=stdin, stdout=subprocess.PIPE))
        inputs = all_inputs(years)
        for raws in itertools.zip_longest(procs[0].stdout, procs[1].stdout):
            got = [raw.decode("utf-8", "replace").rstrip("\n") if raw is not None else None for raw in raws]
            item = next(inputs, None)
            if item is None or None in got:
                mismatched += 1
                reports.append([f"output lines do not match the input lines: {got[0]!r:.200}, {got[1]!r:.200}"])
                break
            checked += 1
            expected = expected_lines(item)
            for extended in (False, True):
                if expected[extended] != got[extended]:
                    mismatched += 1
                    if mismatched <= show:
                        reports.append(report(item, got[extended], extended))
        statuses = []
        for proc in procs:
            proc.stdout.close()
            statuses.append(proc.wait())
    missing = sum(1 for _ in inputs)
    return checked, mismatched, missing, statuses, reports


def sweep(chart_path, show, jobs):
    """True when korvilen-chart agrees with the model on every input."""
    years = list(YEARS)
    slices = [(chart_path, years[i::jobs], show) for i in range(jobs)]
    if jobs == 1:
        results = [sweep_years(slices[0])]
    else:
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(sweep_years, slices)
    checked = sum(r[0] for r in results)
    mismatched = sum(r[1] for r in results)
    missing = sum(r[2] for r in results)
    statuses = sorted({status for r in results for status in r[3]})
    reports = [lines for r in results for lines in r[4]]
    for lines in reports[:show]:
        print("\n".join(lines))
    print(f"checked {checked} charts, each with and without --extended: {mismatched} lines differ,"
          f" {missing} missing; korvilen-chart exit status {statuses}")
    return mismatched == 0 and missing == 0 and statuses == [0] and checked == ALL_INPUTS


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--chart", required=True, help="path of korvilen-chart")
    parser.add_argument("--show", type=int, default=20, help="differences to show in full")
    parser.add_argument("--jobs", type=int, default=2, help="korvilen-chart processes to run")
    args = parser.parse_args()
    return 0 if sweep(args.chart, max(0, args.show), max(1, args.jobs)) else 1


if __name__ == "__main__":
    sys.exit(main())
