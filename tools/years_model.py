#!/usr/bin/env python3
"""An independent model of the chart in time: what korvilen-chart --years adds
to a chart (the luck pillars in dates, the chart's own relations, the pillar
of each year with its relations).

Written from the rules in the plainest form and sharing nothing with the C++
core: the relations are the books' lists as strings of characters, dates are
datetime.date, years and months are added by hand with the calendar module.
The chart's pillars and the luck start come from model.py, the independent
model of the chart itself. years_sweep.py holds korvilen-chart against it.

  years_model.py FROM TO DAY MONTH YEAR HOUR SEX
                 the model's JSON line of korvilen-chart --json --years FROM-TO

Python 3 standard library only.
"""

import argparse
import calendar
import functools
import sys
from datetime import date

sys.dont_write_bytecode = True
import model
from model import BRANCH_CHARS, GOD_RU, STEM_CHARS, dumps

# ---------------------------------------------------------------- relations

# The lists of the books, each pair in the order they write it.
CLASHES = "子午 丑未 寅申 卯酉 辰戌 巳亥".split()
COMBINATIONS = "子丑 寅亥 卯戌 辰酉 巳申 午未".split()
HARMS = "子未 丑午 寅巳 卯辰 申亥 酉戌".split()
PUNISHMENTS = "寅巳 巳申 申寅 丑戌 戌未 未丑 子卯 辰辰 午午 酉酉 亥亥".split()
TRIOS = "申子辰 亥卯未 寅午戌 巳酉丑".split()
STEM_COMBINATIONS = "甲己 乙庚 丙辛 丁壬 戊癸".split()
STEM_CLASHES = "甲庚 乙辛 丙壬 丁癸".split()

PLACES = ("year", "month", "day", "hour")
TRIO_OF = {b: trio for trio in TRIOS for b in trio}


def listed(pairs, a, b):
    """The pair of a list that holds a and b (in either order), as the list writes it."""
    for p in pairs:
        if sorted(p) == sorted(a + b):
            return p
    return None


@functools.lru_cache(maxsize=None)
def branch_relations(a, b):
    """[(kind, pair)] of two branch characters, in the order clash, combination,
    harm, punishment, trio."""
    found = []
    for kind, pairs in (("clash", CLASHES), ("combination", COMBINATIONS), ("harm", HARMS),
                        ("punishment", PUNISHMENTS)):
        p = listed(pairs, a, b)
        if p:
            found.append((kind, p))
    if a != b and TRIO_OF[a] == TRIO_OF[b]:
        found.append(("trio", "".join(c for c in TRIO_OF[a] if c in (a, b))))
    return found


@functools.lru_cache(maxsize=None)
def stem_relations(a, b):
    found = []
    for kind, pairs in (("stem_combination", STEM_COMBINATIONS), ("stem_clash", STEM_CLASHES)):
        p = listed(pairs, a, b)
        if p:
            found.append((kind, p))
    return found


def whole_trio(a, b, c):
    """The trio three branch characters form, if they do."""
    if len({a, b, c}) == 3 and TRIO_OF[a] == TRIO_OF[b] == TRIO_OF[c]:
        return TRIO_OF[a]
    return None


@functools.lru_cache(maxsize=None)
def pair_texts(x, y, places):
    """The relations of two pillars (stem and branch characters), branches' first,
    as JSON texts: the chart's own with "a" and "b", another pillar's with "with"."""
    keys = ("a", "b") if len(places) == 2 else ("with",)
    return tuple(dumps({"kind": kind, **dict(zip(keys, places)), "pair": pair})
                 for kind, pair in branch_relations(x[1], y[1]) + stem_relations(x[0], y[0]))


@functools.lru_cache(maxsize=None)
def trio_text(trio, places):
    keys = ("a", "b", "c") if len(places) == 3 else ("with", "and")
    return dumps({"kind": "trio", **dict(zip(keys, places)), "pair": trio})


def chart_relations(chart):
    """chart: the four pillars as strings (year, month, day, hour). Pair by
    pair their relations, then the whole trios."""
    out = []
    for i in range(4):
        for j in range(i + 1, 4):
            out += pair_texts(chart[i], chart[j], (PLACES[i], PLACES[j]))
    for i in range(4):
        for j in range(i + 1, 4):
            for k in range(j + 1, 4):
                trio = whole_trio(chart[i][1], chart[j][1], chart[k][1])
                if trio:
                    out.append(trio_text(trio, (PLACES[i], PLACES[j], PLACES[k])))
    return "[" + ",".join(out) + "]"


def trio_partners(subject, others):
    """The others [(place, pillar)] that can make a whole trio with the
    subject: of its trio, with another branch than its."""
    trio = TRIO_OF[subject[1]]
    return [(place, pillar[1]) for place, pillar in others if pillar[1] != subject[1] and pillar[1] in trio]


@functools.lru_cache(maxsize=4096)
def with_birth_date(subject, year, month, day):
    """A pillar's relations with a chart's year, month and day pillars, and
    which of them can join it in a trio: the same for every hour of a birth
    date, so worked out once for all twelve."""
    others = list(zip(PLACES, (year, month, day)))
    return ([t for place, pillar in others for t in pair_texts(subject, pillar, (place,))],
            trio_partners(subject, others))


def relations_with(subject, chart, lucks=()):
    """The relations of a pillar with the chart's four pillars and the luck
    pillars [(place, pillar)]: other by other, then the whole trios it makes
    with two of them (never two luck pillars)."""
    texts, partners = with_birth_date(subject, *chart[:3])
    others = [("hour", chart[3])] + list(lucks)
    out = texts + [t for place, pillar in others for t in pair_texts(subject, pillar, (place,))]
    partners = partners + trio_partners(subject, others)
    for i in range(len(partners)):
        for j in range(i + 1, len(partners)):
            if partners[i][0] in ("luck", "next_luck") and partners[j][0] in ("luck", "next_luck"):
                continue
            if whole_trio(subject[1], partners[i][1], partners[j][1]):
                out.append(trio_text(TRIO_OF[subject[1]], (partners[i][0], partners[j][0])))
    return "[" + ",".join(out) + "]"


# ---------------------------------------------------------------- dates

def add_years_months(d, years, months):
    """Calendar years and months; a day the month lacks becomes its last."""
    total = d.month - 1 + months
    y, m = d.year + years + total // 12, total % 12 + 1
    return date(y, m, min(d.day, calendar.monthrange(y, m)[1]))


def year_start(y):
    """The start of spring: the program's table 1924..2007, about 4 February beyond."""
    if 1924 <= y <= 2007:
        return model.spring(y), True
    return date(y, 2, 4), False


MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября",
          "октября", "ноября", "декабря"]


def age_text(years, months):
    parts = ([model.years_text(years)] if years or not months else []) + ([f"{months} мес."] if months else [])
    return " ".join(parts)


def name(label):
    return label.split(" (")[0]


def ru_pillar(stem, branch, god):
    s, b = STEM_CHARS.index(stem) + 1, BRANCH_CHARS.index(branch) + 1
    return {"pillar": f"{name(model.stem_label(s))}-{name(model.branch_label(b))}",
            "stem": model.stem_label(s), "branch": model.branch_label(b), "stem_god": GOD_RU[god]}


def god(day_stem, stem):
    return model.ten_god(STEM_CHARS.index(day_stem) + 1, STEM_CHARS.index(stem) + 1)


# ---------------------------------------------------------------- the chart in time
#
# The sweep asks for three quarters of a million charts, each with eight luck
# pillars: the JSON is put together from pieces written once (the lru_cache
# marks), every piece a dict written by dumps.

@functools.lru_cache(maxsize=64)
def luck_dates(d, sex):
    """The eight luck pillars of a birth: (pillar, JSON text up to its
    relations, JSON text of its "ru")."""
    p = model.pillars(d, 1)
    forward = model.luck_runs_forward(p.year.stem, sex)
    start = model.luck_start(d, forward)
    step = 1 if forward else -1
    day_stem = STEM_CHARS[p.day.stem - 1]
    lucks = []
    for k in range(1, 9):
        stem = STEM_CHARS[(p.month.stem - 1 + step * k) % 10]
        branch = BRANCH_CHARS[(p.month.branch - 1 + step * k) % 12]
        years = start["years"] + 10 * (k - 1)
        begins = add_years_months(d, years, start["months"])
        ends = add_years_months(d, years + 10, start["months"])
        g = god(day_stem, stem)
        head = dumps({"index": k, "stem": stem, "branch": branch, "from": begins.isoformat(),
                      "to": ends.isoformat(), "age": {"years": years, "months": start["months"]}, "stem_god": g})
        ru = dumps(dict(ru_pillar(stem, branch, g), age=age_text(years, start["months"])))
        lucks.append((stem + branch, begins, ends, head[:-1], ru))
    return lucks


def in_force(lucks, day):
    for k, (_, begins, ends, _, _) in enumerate(lucks, 1):
        if begins <= day < ends:
            return k
    return 0


@functools.lru_cache(maxsize=None)
def year_pieces(y, day_stem):
    """A year's JSON text up to its luck pillars, and its "ru"."""
    stem, branch = STEM_CHARS[(y - 4) % 10], BRANCH_CHARS[(y - 4) % 12]
    start, exact = year_start(y)
    g = god(day_stem, stem)
    hidden = [{"stem": h, "god": god(day_stem, h),
               "ru": {"stem": model.stem_label(STEM_CHARS.index(h) + 1), "god": GOD_RU[god(day_stem, h)]}}
              for h in model.HIDDEN[branch]]
    head = dumps({"year": y, "stem": stem, "branch": branch, "start": start.isoformat(), "start_exact": exact,
                  "stem_god": g, "hidden": hidden})
    starts = ("" if exact else "около ") + f"{start.day} {MONTHS[start.month - 1]}"
    return stem + branch, head[:-1], dumps(dict(ru_pillar(stem, branch, g), start=starts))


def year_text(chart, lucks, y):
    pillar, head, ru = year_pieces(y, chart[2][0])
    start, following = year_start(y)[0], year_start(y + 1)[0]
    luck = in_force(lucks, start)
    next_luck = 0
    for k, (_, begins, _, _, _) in enumerate(lucks, 1):
        if start < begins < following:
            next_luck = k
    others = []
    if luck:
        others.append(("luck", lucks[luck - 1][0]))
    if next_luck:
        others.append(("next_luck", lucks[next_luck - 1][0]))
    return (f'{head},"luck_pillar":{luck},"next_luck_pillar":{next_luck},'
            f'"relations":{relations_with(pillar, chart, others)},"ru":{ru}}}')


def years_tail(day, month, year, hour, sex, first, last):
    """What --years adds to a chart's JSON object: its last members and the
    closing brace; None for an impossible date."""
    try:
        d = date(year, month, day)
    except ValueError:
        return None
    p = model.pillars(d, hour)
    chart = tuple(STEM_CHARS[x.stem - 1] + BRANCH_CHARS[x.branch - 1] for x in (p.year, p.month, p.day, p.hour))
    lucks = luck_dates(d, sex)
    luck_texts = (f'{head},"relations":{relations_with(pillar, chart)},"ru":{ru}}}'
                  for pillar, _, _, head, ru in lucks)
    years = (year_text(chart, lucks, y) for y in range(first, last + 1))
    return (f',"luck_pillars":[{",".join(luck_texts)}],"relations":{chart_relations(chart)},'
            f'"years":[{",".join(years)}]}}')


def chart_line(day, month, year, hour, sex, first, last, extended=False):
    """The line korvilen-chart --json [--extended] --years FIRST-LAST writes."""
    line = dumps(model.chart(day, month, year, hour, sex, extended=extended))
    tail = years_tail(day, month, year, hour, sex, first, last)
    return line if tail is None else line[:-1] + tail


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for n in ("first", "last", "day", "month", "year", "hour", "sex"):
        parser.add_argument(n, type=int)
    args = parser.parse_args()
    print(chart_line(args.day, args.month, args.year, args.hour, args.sex, args.first, args.last))
    return 0


if __name__ == "__main__":
    sys.exit(main())
