#!/usr/bin/env python3
"""korvilen-chart --batch --clock held against an independent reckoning.

The time-zone database is read a second time, by Python's zoneinfo (its own
reader of the same compiled files in /usr/share/zoneinfo), and the equation of
time comes from a second formula: the sun's apparent right ascension of Meeus,
Astronomical Algorithms, chapter 25 (low accuracy) with formula 28.1, where
the program uses Smart's series (28.3). The two agree within a few seconds.

Checked:
  - a seeded sample of births 1924-2007 in the zones of the former USSR and
    China that the help names, and west of Greenwich, with longitudes spread
    around each zone: offset, abbreviation, UTC, mean and true solar time,
    the equation of time, the chart's date and period, the charts' inputs;
  - every clock change of Europe/Moscow from 1924 to 2007, found in the
    database: each skipped minute range gives an error, each repeated one
    its first reading, and with --later its second; the minutes around;
  - what the help's clock section states: the dates of Moscow's clock
    changes, its table of the equation of time and its worked example (the
    elements marked data-clock-change, data-eot and data-clock-example in
    TAVOLKIN.HLP).

Usage: birth_time_check.py --chart build-dev/bin/korvilen-chart [--help-file resources/help/TAVOLKIN.HLP]
"""

import argparse
import datetime as dt
import json
import math
import random
import re
import subprocess
import sys
from zoneinfo import ZoneInfo

FIRST = dt.date(1924, 1, 1)
LAST = dt.date(2007, 12, 31)

# Zone, and the longitude of its namesake town; births are spread 8 degrees
# either side.
ZONES = [
    ("Europe/Moscow", 37.62),
    ("Europe/Kaliningrad", 20.51),
    ("Europe/Samara", 50.15),
    ("Asia/Yekaterinburg", 60.61),
    ("Asia/Novosibirsk", 82.93),
    ("Asia/Vladivostok", 131.89),
    ("Europe/Kyiv", 30.52),
    ("Europe/Minsk", 27.56),
    ("Asia/Almaty", 76.95),
    ("Asia/Tashkent", 69.24),
    ("Asia/Shanghai", 121.47),
    ("America/New_York", -74.01),
    ("America/Los_Angeles", -118.24),
]
PER_ZONE = 300

EOT_TOLERANCE = 0.1  # minutes between the two formulas
SOLAR_TOLERANCE = 8  # seconds of true solar time


def equation_of_time(utc):
    """Minutes: Meeus 28.1, E = L0 - 0.0057183 - alpha + dpsi cos(eps)."""
    jd = 2440587.5 + utc.replace(tzinfo=dt.timezone.utc).timestamp() / 86400
    t = (jd - 2451545.0) / 36525
    l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t
    m = math.radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t)
    c = ((1.914602 - 0.004817 * t - 0.000014 * t * t) * math.sin(m)
         + (0.019993 - 0.000101 * t) * math.sin(2 * m) + 0.000289 * math.sin(3 * m))
    omega = 125.04 - 1934.136 * t
    lam = math.radians(l0 + c - 0.00569 - 0.00478 * math.sin(math.radians(omega)))
    eps0 = 23 + (26 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60) / 60
    eps = math.radians(eps0 + 0.00256 * math.cos(math.radians(omega)))
    alpha = math.degrees(math.atan2(math.cos(eps) * math.sin(lam), math.cos(lam)))
    l_sun = 280.4665 + 36000.7698 * t
    l_moon = 218.3165 + 481267.8813 * t
    dpsi = (-17.20 * math.sin(math.radians(omega)) - 1.32 * math.sin(math.radians(2 * l_sun))
            - 0.23 * math.sin(math.radians(2 * l_moon)) + 0.21 * math.sin(math.radians(2 * omega))) / 3600
    e = l0 - 0.0057183 - alpha + dpsi * math.cos(math.radians(eps0))
    return ((e + 180) % 360 - 180) * 4


def reading(zone, local, later):
    """(offset, abbreviation) of a naive local time, or None when it never happened."""
    tz = ZoneInfo(zone)
    first = local.replace(tzinfo=tz, fold=0)
    second = local.replace(tzinfo=tz, fold=1)
    # A skipped time does not come back from UTC as itself.
    back = first.astimezone(dt.timezone.utc).astimezone(tz).replace(tzinfo=None)
    if back != local and second.astimezone(dt.timezone.utc).astimezone(tz).replace(tzinfo=None) != local:
        return None
    chosen = second if later and first.utcoffset() != second.utcoffset() else first
    return chosen.utcoffset(), chosen.tzname()


def iso(t, seconds):
    return t.strftime("%Y-%m-%dT%H:%M:%S" if seconds or t.second else "%Y-%m-%dT%H:%M")


def period(true_solar):
    """The chart's date and HOUR (1..12): 23:00-24:00 belongs to the next date."""
    h = true_solar.hour
    if h >= 23:
        return (true_solar + dt.timedelta(days=1)).date(), 1
    if h < 1:
        return true_solar.date(), 1
    return true_solar.date(), (h - 1) // 2 + 2


def near_edge(true_solar, seconds):
    """Whether a period edge (an odd hour) or midnight lies within seconds."""
    of_day = true_solar.hour * 3600 + true_solar.minute * 60 + true_solar.second + true_solar.microsecond / 1e6
    return any(abs(of_day - h * 3600) <= seconds for h in [0] + list(range(1, 24, 2)) + [24])


class Birth:
    def __init__(self, local, zone, longitude, sex, later=False, why=""):
        self.local, self.zone, self.longitude, self.sex, self.later, self.why = local, zone, longitude, sex, later, why

    def line(self):
        return f"{self.local.day} {self.local.month} {self.local.year} {self.local:%H:%M} {self.zone} {self.longitude} {self.sex}"


def sample():
    rng = random.Random(1924)
    births = []
    days = (LAST - FIRST).days
    for zone, lon in ZONES:
        for _ in range(PER_ZONE):
            day = FIRST + dt.timedelta(days=rng.randrange(days + 1))
            local = dt.datetime.combine(day, dt.time(rng.randrange(24), rng.randrange(60)))
            births.append(Birth(local, zone, round(lon + rng.uniform(-8, 8), 3), rng.choice((1, 2)), why="sample"))
    return births


def moscow_changes():
    """Every change of Moscow's UTC offset from 1924 to 2007, found in the
    database through zoneinfo: a scan day by day, then the minute by halving."""
    tz = ZoneInfo("Europe/Moscow")

    def offset(t):
        return t.astimezone(tz).utcoffset()

    changes = []
    t = dt.datetime(1923, 12, 31, tzinfo=dt.timezone.utc)
    end = dt.datetime(2008, 1, 2, tzinfo=dt.timezone.utc)
    day = dt.timedelta(days=1)
    while t < end:
        if offset(t + day) != offset(t):
            low, high = t, t + day  # offset(low) is the old one, offset(high) the new
            while high - low > dt.timedelta(minutes=1):
                mid = low + (high - low) / 2
                mid -= dt.timedelta(seconds=mid.second, microseconds=mid.microsecond)
                if mid == low:
                    mid = low + dt.timedelta(minutes=1)
                if offset(mid) == offset(low):
                    low = mid
                else:
                    high = mid
            changes.append((high, offset(low), offset(high)))
        t += day
    return changes


def change_births(changes):
    births = []
    for at, before, after in changes:
        wall_before = (at + before).replace(tzinfo=None)  # the clocks' reading as they change
        wall_after = (at + after).replace(tzinfo=None)
        minute = dt.timedelta(minutes=1)
        if after > before:  # skipped: [wall_before, wall_after)
            for local in (wall_before, wall_before + (wall_after - wall_before) / 2, wall_after - minute):
                births.append(Birth(local.replace(second=0), "Europe/Moscow", 37.62, 1, why="skipped"))
            births.append(Birth(wall_before - minute, "Europe/Moscow", 37.62, 1, why="before a skip"))
            births.append(Birth(wall_after, "Europe/Moscow", 37.62, 1, why="after a skip"))
        else:  # repeated: [wall_after, wall_before)
            for local in (wall_after, wall_before - minute):
                for later in (False, True):
                    births.append(Birth(local, "Europe/Moscow", 37.62, 2, later, why="repeated"))
            births.append(Birth(wall_after - minute, "Europe/Moscow", 37.62, 2, why="before a repeat"))
            births.append(Birth(wall_before, "Europe/Moscow", 37.62, 2, why="after a repeat"))
    return births


def run(chart, births, later):
    text = "".join(b.line() + "\n" for b in births)
    args = [chart, "--batch", "--clock"] + (["--later"] if later else [])
    done = subprocess.run(args, input=text.encode(), stdout=subprocess.PIPE, check=False)
    lines = done.stdout.decode().splitlines()
    if len(lines) != len(births):
        sys.exit(f"{' '.join(args)}: {len(lines)} lines for {len(births)} births")
    return [json.loads(line) for line in lines]


def check(birth, got):
    """The differences between korvilen-chart's answer and the reckoning here."""
    r = reading(birth.zone, birth.local, birth.later)
    if r is None:
        if "error" not in got or "не наступало" not in got["error"]:
            return [f"a skipped clock time gave {got}"]
        return []
    offset, abbreviation = r
    utc = birth.local - offset
    mean = utc + dt.timedelta(seconds=birth.longitude * 240)
    eot = equation_of_time(utc)
    true_solar = mean + dt.timedelta(minutes=eot)
    date, hour = period(true_solar)
    if not FIRST <= date <= LAST:
        return [] if "error" in got and "программа строит карты" in got["error"] else [f"expected out of range, got {got}"]
    if "birth_time" not in got:
        return [f"no chart: {got}"]
    b = got["birth_time"]
    problems = []

    def differ(what, mine, theirs):
        problems.append(f"{what}: expected {mine}, got {theirs}")

    if b["abbreviation"] != abbreviation:
        differ("abbreviation", abbreviation, b["abbreviation"])
    if abs(b["utc_offset_minutes"] - offset.total_seconds() / 60) > 0.01:
        differ("offset", offset.total_seconds() / 60, b["utc_offset_minutes"])
    if b["utc"] != iso(utc, False):
        differ("utc", iso(utc, False), b["utc"])
    got_mean = dt.datetime.fromisoformat(b["mean_solar"])
    if abs((got_mean - mean).total_seconds()) > 0.5:
        differ("mean solar", mean, b["mean_solar"])
    if abs(b["equation_of_time_minutes"] - eot) > EOT_TOLERANCE + 0.05:  # shown to a tenth
        differ("equation of time", round(eot, 2), b["equation_of_time_minutes"])
    got_true = dt.datetime.fromisoformat(b["true_solar"])
    if abs((got_true - true_solar).total_seconds()) > SOLAR_TOLERANCE:
        differ("true solar", true_solar, b["true_solar"])
    if not near_edge(true_solar, SOLAR_TOLERANCE):
        if b["date"] != [date.day, date.month, date.year] or b["hour"] != hour:
            differ("date and hour", ([date.day, date.month, date.year], hour), (b["date"], b["hour"]))
        if got["in"] != [date.day, date.month, date.year, hour, birth.sex]:
            differ("chart input", [date.day, date.month, date.year, hour, birth.sex], got["in"])
    repeated = reading(birth.zone, birth.local, True)[0] != reading(birth.zone, birth.local, False)[0]
    said = any("было дважды" in n for n in b["notes"])
    if repeated != said:
        differ("note on a repeated clock time", repeated, said)
    return problems


def clock_section(help_file):
    text = open(help_file, encoding="utf-8").read()
    section = text[text.index('<a name="clock">'):]
    return section[:section.index("<!-- ====")]


def help_problems(help_file, changes, chart):
    """What the help's clock section states against the database, the formula
    and korvilen-chart: every element marked data-clock-change="1984-04-01T00:00 +1"
    (the clocks' reading as they changed, and by how many hours) must be a
    change of Moscow's clocks; every data-eot="MM-DD" cell the equation of time
    on that day in every year 1924-2007 within half a minute; the paragraph
    marked data-clock-example="D M Y HH:MM ZONE LON SEX" must give the steps'
    figures as korvilen-chart prints them."""
    section = clock_section(help_file)
    problems = []
    known = {((at + before).replace(tzinfo=None), round((after - before).total_seconds() / 3600))
             for at, before, after in changes}
    stated = re.findall(r'data-clock-change="(\d{4}-\d\d-\d\dT\d\d:\d\d) ([+-]\d)"', section)
    if len(stated) < 10:
        problems.append(f"the help's clock section marks {len(stated)} clock changes")
    for when, hours in stated:
        if (dt.datetime.fromisoformat(when), int(hours)) not in known:
            problems.append(f"the help's clock change {when} {hours} h is not in the database")

    cells = re.findall(r'data-eot="(\d\d)-(\d\d)">([−+])(\d+),(\d)<', section)
    if len(cells) != 24:
        problems.append(f"the help's table of the equation of time has {len(cells)} cells, not 24")
    for month, day, sign, whole, tenth in cells:
        value = (-1 if sign == "−" else 1) * (int(whole) + int(tenth) / 10)
        for year in range(1924, 2008):
            eot = equation_of_time(dt.datetime(year, int(month), int(day), 9))  # noon in Moscow
            if abs(eot - value) > 0.5:
                problems.append(f"the help gives {value} min on {day}.{month}, the formula {eot:.2f} in {year}")
                break

    example = re.search(r'<p data-clock-example="([^"]*)">(.*?)</p>', section, re.S)
    if not example:
        problems.append("the help's clock section has no marked example")
        return problems
    d, m, y, clock, zone, lon, sex = example.group(1).split()
    steps = subprocess.run([chart, "--clock", clock, "--zone", zone, "--longitude", lon, d, m, y, sex],
                           stdout=subprocess.PIPE, check=True).stdout.decode()
    words = re.sub(r"\s+", " ", re.sub(r"<[^>]+>", "", example.group(2)).replace("&nbsp;", " "))
    figures = {
        "utc": re.search(r"Всемирное время \(UTC\): [^,]+, (\d+:\d\d)", steps).group(1),
        "mean solar": re.search(r"Среднее солнечное время: [^,]+, (\d+:\d\d:\d\d) \(UTC \+ ([^)]*)\)", steps).groups(),
        "equation of time": re.search(r"Уравнение времени: (\S+) мин", steps).group(1),
        "true solar": re.search(r"Истинное солнечное время: [^,]+, (\d+:\d\d:\d\d)", steps).group(1),
        "period": re.search(r"Для карты: [^,]+, (\S+)", steps).group(1),
        "zone": re.search(r"Часовой пояс: [^:]+: (\S+) — [^,]+, (\S+)", steps).groups(),
    }
    for what, found in figures.items():
        for figure in (found if isinstance(found, tuple) else (found,)):
            if figure not in words:
                problems.append(f"the help's example lacks the {what} {figure!r} that korvilen-chart gives")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chart", required=True)
    parser.add_argument("--help-file")
    args = parser.parse_args()

    changes = moscow_changes()
    births = sample() + change_births(changes)
    problems = []
    for later in (False, True):
        chosen = [b for b in births if b.later == later]
        for birth, got in zip(chosen, run(args.chart, chosen, later)):
            for p in check(birth, got):
                problems.append(f"{birth.line()}{' --later' if later else ''} ({birth.why}): {p}")

    if args.help_file:
        problems += help_problems(args.help_file, changes, args.chart)

    for p in problems[:40]:
        print(p)
    kinds = sum(1 for _ in changes)
    print(f"{len(births)} births, {kinds} clock changes of Europe/Moscow 1924-2007; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
