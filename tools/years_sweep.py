#!/usr/bin/env python3
"""korvilen-chart --batch --years against the independent model of the chart
in time (years_model.py):

  - every one of the 749,952 inputs with one year, a different one for each
    year of birth (from the birth year itself to 89 years after it), so that
    every input's eight luck pillars in dates are checked and the years met
    run from before the first luck pillar to after the eighth, inside the
    program's table of years and beyond it;
  - every 997th input with every year 1924-2100, with --extended too.

  years_sweep.py --chart PATH [--jobs N] [--show N] [--every N]

--every N takes the inputs of every Nth day (all its hours, both sexes) in
the first part only: the sanitizer build, thirty times slower, checks its
memory on a part of the inputs while the normal build checks the values on
all of them.

Prints the first differences and a count; exits 1 unless every line is the
model's.

Python 3 standard library only.
"""

import argparse
import multiprocessing
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # importing the models leaves no __pycache__ in tools/
import model
from model_sweep import ALL_INPUTS, YEARS, all_inputs
from years_model import years_tail

SAMPLE_EVERY = 997
FIRST, LAST = 1924, 2100


def span_for(birth_year):
    """The one year read for the inputs of a year of birth."""
    y = birth_year + birth_year * 7 % 90
    return y, y


def expected_line(item, first, last, extended):
    line = model.dumps(model.chart(*item, extended=extended))
    tail = years_tail(*item, first, last)
    return line if tail is None else line[:-1] + tail


def agrees(item, first, last, got):
    """Whether a line of korvilen-chart --batch --years is the model's. The
    chart before the years' members is the one model_sweep.py checks for
    every input; here its beginning and its last member place the tail."""
    tail = years_tail(*item, first, last)
    if tail is None:
        return got == model.dumps(model.chart(*item))
    head = got[:len(got) - len(tail)]
    return (got.endswith(tail) and head.startswith('{"in":[%d,%d,%d,%d,%d],"widgets":{' % item)
            and head.rsplit(",", 1)[-1].startswith('"element_button":"Button_') and head.endswith('"'))


def first_difference(expected, got):
    at = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), min(len(expected), len(got)))
    return (f"  first difference at character {at}:\n"
            f"    expected ...{expected[max(0, at - 80):at + 120]}\n"
            f"    got      ...{got[max(0, at - 80):at + 120]}")


def run(chart_path, items, options, first, last, extended, show):
    """Runs the inputs through korvilen-chart and compares each line with the
    model's. Returns (checked, mismatched, missing, status, reports)."""
    reports = []
    checked = mismatched = 0
    with tempfile.TemporaryFile() as feed:
        feed.write("".join(f"{d} {m} {y} {h} {s}\n" for d, m, y, h, s in items).encode())
        feed.seek(0)
        proc = subprocess.Popen([chart_path, "--batch"] + options, stdin=feed, stdout=subprocess.PIPE)
        inputs = iter(items)
        for raw in proc.stdout:
            got = raw.decode("utf-8", "replace").rstrip("\n")
            item = next(inputs, None)
            if item is None:
                mismatched += 1
                reports.append([f"more output lines than inputs: {got[:200]!r}"])
                break
            checked += 1
            if extended:
                good = got == expected_line(item, first, last, extended)
            else:
                good = agrees(item, first, last, got)
            if not good:
                mismatched += 1
                if mismatched <= show:
                    expected = expected_line(item, first, last, extended)
                    reports.append([" ".join(map(str, item)) + f" --years {first}-{last}"
                                    + (" --extended" if extended else "") + ":", first_difference(expected, got)])
        proc.stdout.close()
        status = proc.wait()
    missing = sum(1 for _ in inputs)
    return checked, mismatched, missing, status, reports


def sweep_job(job):
    chart_path, birth_years, sample, show, every = job
    results = []
    for b in birth_years:
        first, last = span_for(b)
        # The 24 inputs of a day (12 hours, 2 sexes) follow each other.
        items = [item for n, item in enumerate(all_inputs([b])) if n // 24 % every == 0]
        results.append(run(chart_path, items, ["--years", f"{first}-{last}"], first, last, False, show))
    if sample:
        items = [item for n, item in enumerate(all_inputs()) if n % SAMPLE_EVERY == 0]
        results.append(run(chart_path, items, ["--extended", "--years", f"{FIRST}-{LAST}"], FIRST, LAST, True,
                           show))
    return results


def sweep(chart_path, show, jobs, every):
    years = list(YEARS)
    slices = [(chart_path, years[i::jobs], i == jobs - 1, show, every) for i in range(jobs)]
    if jobs == 1:
        results = sweep_job(slices[0])
    else:
        with multiprocessing.Pool(jobs) as pool:
            results = [r for rs in pool.map(sweep_job, slices) for r in rs]
    checked = sum(r[0] for r in results)
    mismatched = sum(r[1] for r in results)
    missing = sum(r[2] for r in results)
    statuses = sorted({r[3] for r in results})
    for lines in [lines for r in results for lines in r[4]][:show]:
        print("\n".join(lines))
    sampled = len(range(0, ALL_INPUTS, SAMPLE_EVERY))
    one_year = len(years) * 24 * len(range(0, ALL_INPUTS // len(years) // 24, every))
    print(f"checked {checked} charts with --years ({one_year} with one year each, {sampled} with"
          f" {FIRST}-{LAST}): {mismatched} lines differ, {missing} missing;"
          f" korvilen-chart exit status {statuses}")
    return mismatched == 0 and missing == 0 and statuses == [0] and checked == one_year + sampled


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--chart", required=True, help="path of korvilen-chart")
    parser.add_argument("--show", type=int, default=10, help="differences to show in full")
    parser.add_argument("--jobs", type=int, default=2, help="processes to run")
    parser.add_argument("--every", type=int, default=1, help="every Nth input with one year")
    args = parser.parse_args()
    return 0 if sweep(args.chart, max(0, args.show), max(1, args.jobs), max(1, args.every)) else 1


if __name__ == "__main__":
    sys.exit(main())
