#!/usr/bin/env python3
"""Every date and figure that the help and the manual pages state, checked
against korvilen-chart and, for the calendar's astronomy, against the Sun's
and the Moon's positions.

  help_facts.py --chart KORVILEN_CHART --help-file TAVOLKIN.HLP --man-dir packaging/man

Each claim quotes the help word for word (tags dropped, spaces folded) and
checks what it says against the program; a quote the help no longer holds is
a failure too, so that an edited help is checked again. Every date and every
year the help names, outside its section on clock time, must lie inside a
checked quote. Then the words and the typography the help has agreed on
(one name for the main window and for the luck pillars, em dashes in time
ranges, non-breaking spaces in dates and in "На Инь").

Python 3 standard library only; prints every failure and ends with status 1
when there is one.
"""

import argparse
import datetime as dt
import functools
import gc
import html
import json
import math
import re
import subprocess
import sys
import threading
from collections import Counter, defaultdict

FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
    return ok


# ----------------------------------------------------------------- the texts

MONTHS_GENITIVE = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
                   "сентября", "октября", "ноября", "декабря"]


def fold(text):
    """Text with its tags dropped (a block's tags leave a blank, inline ones nothing), entities
    resolved and blanks folded."""
    text = re.sub(r"</?(?:b|i|code|a)\b[^>]*>", "", text)
    text = re.sub(r"<[^>]+>", " ", text)
    text = html.unescape(text).replace("\u00a0", " ")
    return re.sub(r"\s+", " ", text).strip()


# Sections that are not this test's to check: the clock time at a place, whose
# dates come from the time-zone database rather than from korvilen-chart.
CHECKED_ELSEWHERE = {"clock"}


def help_sections(raw):
    """The help's sections by the anchor that opens each (the one before its
    heading, or the contents'), in their raw HTML, anchors inside them kept."""
    parts = re.split(r'<a name="([a-z_]+)"></a>\s*(?=<h[12]>)', raw)
    return {parts[i]: parts[i + 1] for i in range(1, len(parts) - 1, 2)}


def checked_here(sections):
    return "".join(raw for name, raw in sections.items() if name not in CHECKED_ELSEWHERE)


class Quotes:
    """The folded text of a document, and the stretches of it that claims
    have quoted."""

    def __init__(self, name, text):
        self.name = name
        self.text = text
        self.covered = []

    def said(self, quote):
        quote = re.sub(r"\s+", " ", quote).strip()
        at = self.text.find(quote)
        if not check(at >= 0, f"{self.name} no longer says: «{quote}»"):
            return False
        while at >= 0:
            self.covered.append((at, at + len(quote)))
            at = self.text.find(quote, at + 1)
        return True

    def uncovered(self, pattern):
        for m in re.finditer(pattern, self.text):
            if not any(a <= m.start() and m.end() <= b for a, b in self.covered):
                yield self.text[max(0, m.start() - 50):m.end() + 30]


# ----------------------------------------------------------------- the program

def run(chart, *args, stdin=None):
    return subprocess.run([chart, *args], input=stdin, capture_output=True, text=True, encoding="utf-8")


@functools.lru_cache(maxsize=None)
def number(label):
    """The number in a stem or branch label: "Гэн (7) - ЯМ" -> 7."""
    return int(re.search(r"\((\d+)\)", label).group(1))


def plural(n, one, few, many):
    """The Russian noun form for n: 1 год, 2 года, 5 лет."""
    if n % 10 == 1 and n % 100 != 11:
        return one
    return few if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14 else many


def years_months(thirds, case="nominative"):
    """Thirds of a year as the help writes them: "9 лет 8 месяцев" (or, after
    "до", "10 лет 4 месяцев")."""
    years, months = thirds // 3, thirds % 3 * 4
    month_word = (plural(months, "месяца", "месяцев", "месяцев") if case == "genitive"
                  else plural(months, "месяц", "месяца", "месяцев"))
    year_word = plural(years, "года", "лет", "лет") if case == "genitive" else plural(years, "год", "года", "лет")
    return f"{years} {year_word} {months} {month_word}"


DATE = r"(\d{1,2})\.(\d{2})\.(\d{4})"


def parse_date(text):
    d, m, y = (int(x) for x in re.fullmatch(DATE, text).groups())
    return dt.date(y, m, d)


@functools.lru_cache(maxsize=None)
def year_range(line):
    """The first and the last day of a year line: "Год ... (5.02.1924—3.02.1925)"."""
    first, last = re.search(r"\((\d{1,2}\.\d{2}\.\d{4})—(\d{1,2}\.\d{2}\.\d{4})\)", line).groups()
    return parse_date(first), parse_date(last)


# The widgets the claims read; the rest of each line is dropped at once.
READ = ["Label_YLunarAnimal", "Label_YSolarAnimal", "Label_YSolarGan", "Label_YSolarZhi", "Label_Mgan",
        "Label_Mzhi", "Label_Element", "Label_Elstad", "Label_Gua", "Label_Bagua", "Label_Tgan1", "Label_Tzhi1",
        "Label_Tgan2", "Label_Tzhi2"] + [f"Label_E{i}" for i in range(1, 6)] + [f"Label_Age{i}" for i in range(1, 7)]


class Chart:
    """One line of korvilen-chart --batch --extended, as much of it as the claims read."""

    __slots__ = ("day", "month", "year", "sex", "date", "w", "luck", "year_gan", "month_gan", "month_zhi",
                 "forward", "age", "lunar", "solar", "days", "edge")

    def __init__(self, obj):
        self.day, self.month, self.year, _, self.sex = obj["in"]
        self.date = dt.date(self.year, self.month, self.day)
        widgets = obj["widgets"]
        self.w = {k: sys.intern(widgets[k]["text"]) for k in READ}
        self.luck = obj["extended"]["luck_start"]
        self.year_gan = number(self.w["Label_YSolarGan"])
        self.month_gan = number(self.w["Label_Mgan"])
        self.month_zhi = number(self.w["Label_Mzhi"])
        self.forward = number(self.w["Label_Tgan1"]) == self.month_gan % 10 + 1
        self.age = int(self.w["Label_Age1"])
        self.lunar = year_range(self.w["Label_YLunarAnimal"])
        self.solar = year_range(self.w["Label_YSolarAnimal"])
        self.days = self.luck["days"]
        # The edge of the solar month that the luck start counts to.
        self.edge = self.date + dt.timedelta(days=self.days if self.forward else -self.days)


class Pillars:
    """What the detailed charts show for every pillar met: the stems hidden in
    each branch, the god of each stem for each day stem, the stage of each day
    stem in each branch, the nayin of each pillar."""

    def __init__(self):
        self.hidden, self.gods, self.stages, self.nayin = {}, {}, {}, {}

    def add(self, pillars):
        day_stem = pillars["day"]["stem"]
        for place, p in pillars.items():
            self.hidden[p["branch"]] = [x["stem"] for x in p["hidden"]]
            for stem, god in [(p["stem"], p["stem_god"])] + [(x["stem"], x["god"]) for x in p["hidden"]]:
                if not (place == "day" and stem == p["stem"] and god == "日主"):
                    self.gods[(day_stem, stem)] = god
            self.stages[(day_stem, p["branch"])] = (p["stage"], p["ru"]["stage"])
            self.nayin[p["stem"] + p["branch"]] = (p["nayin"], p["ru"]["nayin"])


def all_charts(chart):
    """Every date of the range for both sexes (the hour changes only the hour pillar)."""
    lines = []
    day = dt.date(1924, 1, 1)
    while day <= dt.date(2007, 12, 31):
        lines += [f"{day.day} {day.month} {day.year} 1 1", f"{day.day} {day.month} {day.year} 1 2"]
        day += dt.timedelta(days=1)
    charts, pillars = [], Pillars()
    # Some 270 MB of JSON, read line by line as it comes. The objects made
    # here hold no cycles: the cycle collector, which would walk the growing
    # heap again and again, is not needed meanwhile.
    gc.disable()
    with subprocess.Popen([chart, "--batch", "--extended"], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as proc:
        feed = threading.Thread(target=lambda: (proc.stdin.write(("\n".join(lines) + "\n").encode()),
                                                proc.stdin.close()))
        feed.start()
        for line in proc.stdout:
            obj = json.loads(line)
            charts.append(Chart(obj))
            if obj["in"][4] == 1:  # the pillars are the same for both sexes
                pillars.add(obj["extended"]["pillars"])
        feed.join()
    gc.enable()
    if proc.returncode != 0 or len(charts) != len(lines):
        sys.exit(f"korvilen-chart --batch --extended gave {len(charts)} charts for {len(lines)} lines, "
                 f"status {proc.returncode}")
    return charts, pillars


# ----------------------------------------------------------------- astronomy
#
# Low-precision positions after J. Meeus, "Astronomical Algorithms" (2nd ed.):
# the Sun's apparent longitude (ch. 25, about 0.01 degrees, some 15 minutes of
# time) and the mean new moon with its periodic terms (ch. 49, a minute or
# so). Good enough to tell on which day a solar term or a new moon falls,
# except within half an hour of midnight, where no claim relies on it.

J2000 = 2451545.0
EPOCH = dt.datetime(2000, 1, 1, 12)
DELTA_T = dt.timedelta(seconds=60)  # TT - UT in these decades, well within the margin
BEIJING = dt.timedelta(hours=8)


def sind(x):
    return math.sin(math.radians(x))


def julian_day(t):
    return J2000 + (t - EPOCH) / dt.timedelta(days=1)


def moment(jde):
    return EPOCH + dt.timedelta(days=jde - J2000) - DELTA_T


def sun_longitude(jde):
    T = (jde - J2000) / 36525
    L0 = 280.46646 + 36000.76983 * T + 0.0003032 * T * T
    M = 357.52911 + 35999.05029 * T - 0.0001537 * T * T
    C = ((1.914602 - 0.004817 * T - 0.000014 * T * T) * sind(M) + (0.019993 - 0.000101 * T) * sind(2 * M)
         + 0.000289 * sind(3 * M))
    omega = 125.04 - 1934.136 * T
    return (L0 + C - 0.00569 - 0.00478 * sind(omega)) % 360


def month_term(year, month):
    """The moment (UT) of the solar term that opens the solar month starting in
    this calendar month: Xiao Han (285 degrees) in January, Li Chun in February..."""
    target = (285 + 30 * (month - 1)) % 360
    jde = julian_day(dt.datetime(year, month, 6))
    for _ in range(6):
        jde += ((target - sun_longitude(jde) + 180) % 360 - 180) / 360 * 365.2422
    return moment(jde)


def new_moon(k):
    """The moment (UT) of new moon number k, counted from January 2000."""
    T = k / 1236.85
    jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * T**2 - 0.000000150 * T**3 + 0.00000000073 * T**4
    E = 1 - 0.002516 * T - 0.0000074 * T * T
    M = 2.5534 + 29.10535670 * k - 0.0000014 * T**2 - 0.00000011 * T**3
    Mp = 201.5643 + 385.81693528 * k + 0.0107582 * T**2 + 0.00001238 * T**3 - 0.000000058 * T**4
    F = 160.7108 + 390.67050284 * k - 0.0016118 * T**2 - 0.00000227 * T**3 + 0.000000011 * T**4
    om = 124.7746 - 1.56375588 * k + 0.0020672 * T**2 + 0.00000215 * T**3
    jde += (-0.40720 * sind(Mp) + 0.17241 * E * sind(M) + 0.01608 * sind(2 * Mp) + 0.01039 * sind(2 * F)
            + 0.00739 * E * sind(Mp - M) - 0.00514 * E * sind(Mp + M) + 0.00208 * E * E * sind(2 * M)
            - 0.00111 * sind(Mp - 2 * F) - 0.00057 * sind(Mp + 2 * F) + 0.00056 * E * sind(2 * Mp + M)
            - 0.00042 * sind(3 * Mp) + 0.00042 * E * sind(M + 2 * F) + 0.00038 * E * sind(M - 2 * F)
            - 0.00024 * E * sind(2 * Mp - M) - 0.00017 * sind(om) - 0.00007 * sind(Mp + 2 * M)
            + 0.00004 * sind(2 * Mp - 2 * F) + 0.00004 * sind(3 * M) + 0.00003 * sind(Mp + M - 2 * F)
            + 0.00003 * sind(2 * Mp + 2 * F) - 0.00003 * sind(Mp + M + 2 * F) + 0.00003 * sind(Mp - M + 2 * F)
            - 0.00002 * sind(Mp - M - 2 * F) - 0.00002 * sind(3 * Mp + M) + 0.00002 * sind(4 * Mp))
    planets = [(299.77 + 0.107408 * k - 0.009173 * T * T, 325), (251.88 + 0.016321 * k, 165),
               (251.83 + 26.651886 * k, 164), (349.42 + 36.412478 * k, 126), (84.66 + 18.206239 * k, 110),
               (141.74 + 53.303771 * k, 62), (207.14 + 2.453732 * k, 60), (154.84 + 7.306860 * k, 56),
               (34.52 + 27.261239 * k, 47), (207.19 + 0.121824 * k, 42), (291.34 + 1.844379 * k, 40),
               (161.72 + 24.198154 * k, 37), (239.56 + 25.513099 * k, 35), (331.55 + 3.592518 * k, 23)]
    jde += sum(w * 1e-6 * sind(a) for a, w in planets)
    return moment(jde)


def new_moons_between(first, last):
    k = math.floor((first.year - 2000) * 12.3685) - 2
    moons = []
    while True:
        t = new_moon(k)
        if t.date() > last + dt.timedelta(days=2):
            return moons
        if t.date() >= first - dt.timedelta(days=2):
            moons.append(t)
        k += 1


def near_midnight(t, minutes=30):
    since = (t - dt.datetime(t.year, t.month, t.day)) / dt.timedelta(minutes=1)
    return min(since, 24 * 60 - since) < minutes


# ----------------------------------------------------------------- the claims

ELEMENTS = ["Дерево", "Огонь", "Земля", "Металл", "Вода"]  # the stems' order, two each
STEM_CHARS = "甲乙丙丁戊己庚辛壬癸"
BRANCH_CHARS = "子丑寅卯辰巳午未申酉戌亥"
STEM_NAMES = ["Цзя", "И", "Бин", "Дин", "У", "Цзи", "Гэн", "Синь", "Жэнь", "Гуй"]
BRANCH_NAMES = ["Цзы", "Чоу", "Инь", "Мао", "Чэнь", "Сы", "У", "Вэй", "Шэнь", "Ю", "Сюй", "Хай"]
BRANCH_ELEMENT = ["Вода", "Земля", "Дерево", "Дерево", "Земля", "Огонь", "Огонь", "Земля", "Металл", "Металл",
                  "Земля", "Вода"]
ANIMALS_GENITIVE = ["Крысы", "Быка", "Тигра", "Кролика", "Дракона", "Змеи", "Лошади", "Барана", "Обезьяны",
                    "Петуха", "Собаки", "Свиньи"]
SEASONS = {"весной": (3, 4, 5), "летом": (6, 7, 8), "осенью": (9, 10, 11), "зимой": (12, 1, 2)}


def stem_element(gan):
    return ELEMENTS[(gan - 1) // 2]


def produces(a, b):
    return ELEMENTS[(ELEMENTS.index(a) + 1) % 5] == b


def controls(a, b):
    return ELEMENTS[(ELEMENTS.index(a) + 2) % 5] == b


def window_claims(h, charts, chart):
    by_date = {(c.date, c.sex): c for c in charts}
    everyone = [c for c in charts if c.sex == 1]

    # The range and the impossible dates.
    if h.said("для любой даты рождения с 1 января 1924 года по 31 декабря 2007 года"):
        check(run(chart, "1", "1", "1924", "1", "1").returncode == 0 and
              run(chart, "31", "12", "2007", "1", "1").returncode == 0, "the first or last day is refused")
        check(run(chart, "31", "12", "1923", "1", "1").returncode != 0 and
              run(chart, "1", "1", "2008", "1", "1").returncode != 0, "a year outside the range is taken")
    h.said("Даты только с 1 января 1924 года по 31 декабря 2007 года.")
    if h.said("(например, 31 апреля, 30 февраля или 29 февраля невисокосного года), программа сообщает об "
              "ошибке в окне с английским текстом «Invalid argument to date encode.»"):
        for args in (["31", "4", "1990"], ["30", "2", "1990"], ["29", "2", "1925"]):
            out = run(chart, *args, "1", "1")
            check(out.returncode == 1 and "Invalid argument to date encode." in out.stderr, f"{args} is taken")
        check(run(chart, "29", "2", "1924", "1", "1").returncode == 0, "29 February 1924 is refused")
    if h.said("При запуске в списках выбрано: 1 января 1924 года, «0:00—1:00», «М»."):
        first = run(chart, "1", "1", "1924", "1", "1").stdout.splitlines()[0]
        check(first == "Дата рождения: 1 января 1924   Время рождения: 0:00—1:00   Пол: М",
              f"the first entries of the lists: {first}")

    # Years.
    if h.said("Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)"):
        c = by_date[(dt.date(1924, 6, 1), 1)]
        check(c.w["Label_YSolarAnimal"] == "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)",
              c.w["Label_YSolarAnimal"])
    firsts = {c.lunar[0] for c in charts}
    if h.said("приходится на новолуние между 21 января и 20 февраля"):
        check(all((1, 21) <= (d.month, d.day) <= (2, 20) for d in firsts), "a lunar new year outside 21.01-20.02")
    springs = {c.solar[0] for c in charts}
    if h.said("Солнечный год начинается в день «начала весны» (Ли Чунь) — 4 или 5 февраля"):
        check({(d.month, d.day) for d in springs} == {(2, 4), (2, 5)}, "a solar year not on 4 or 5 February")
    h.said("начинающегося 4 или 5 февраля")
    h.said("Оно меняется в день начала солнечного года, 4 или 5 февраля, а не 1 января и не в китайский Новый год.")
    if h.said("а у начала солнечного года (4–5 февраля) — также столп года и число Гуа"):
        check({(d.month, d.day) for d in springs} == {(2, 4), (2, 5)}, "a solar year not on 4 or 5 February")
    if h.said("Год 1999 назван в строках годом Зайца; это то же животное, что и Кролик."):
        for c in everyone:
            line = c.w["Label_YSolarAnimal"]
            if number(c.w["Label_YSolarZhi"]) == 4:
                check(("Зайца" in line) == (c.solar[0].year == 1999), line)
    if h.said("30 января 1925 года: лунный год Быка уже начался (25.01.1925), а солнечный год Крысы продолжается "
              "до начала весны 4 февраля 1925 года"):
        c = by_date[(dt.date(1925, 1, 30), 1)]
        check("Быка" in c.w["Label_YLunarAnimal"] and c.lunar[0] == dt.date(1925, 1, 25), "30.01.1925 lunar")
        check("Крысы" in c.w["Label_YSolarAnimal"] and c.solar[1] == dt.date(1925, 2, 3), "30.01.1925 solar")
    if h.said("10 февраля 1926 года: солнечный год Тигра уже начался (4.02.1926), а лунный год Быка продлится до "
              "12.02.1926."):
        c = by_date[(dt.date(1926, 2, 10), 1)]
        check("Тигра" in c.w["Label_YSolarAnimal"] and c.solar[0] == dt.date(1926, 2, 4), "10.02.1926 solar")
        check("Быка" in c.w["Label_YLunarAnimal"] and c.lunar[1] == dt.date(1926, 2, 12), "10.02.1926 lunar")
    if h.said("Рождения с 1 января по 4 февраля 1924 года относятся к китайскому году Свиньи, начавшемуся "
              "в 1923 году"):
        for day in (dt.date(1924, 1, 1), dt.date(1924, 2, 4)):
            c = by_date[(day, 1)]
            check("Свиньи" in c.w["Label_YSolarAnimal"] and c.solar[0].year == 1923 and
                  "Свиньи" in c.w["Label_YLunarAnimal"] and c.lunar[0].year == 1923, f"{day}: not the Pig of 1923")
        check("Крысы" in by_date[(dt.date(1924, 2, 5), 1)].w["Label_YSolarAnimal"], "5.02.1924 is no Rat")
    if h.said("Животное года повторяется каждые 12 лет: 1924, 1936, 1948, 1960, 1972, 1984, 1996 — годы Крысы"):
        rats = sorted({c.solar[0].year for c in everyone if "Крысы" in c.w["Label_YSolarAnimal"]})
        check(rats == [1924, 1936, 1948, 1960, 1972, 1984, 1996], f"Rat years {rats}")

    # The stem of the year, and yang and yin years.
    if h.said("Ствол года зависит от последней цифры года, в котором начался солнечный год: на 4 — Цзя, на 5 — И, "
              "на 6 — Бин, на 7 — Дин, на 8 — У, на 9 — Цзи, на 0 — Гэн, на 1 — Синь, на 2 — Жэнь, на 3 — Гуй."):
        for c in everyone:
            check(c.year_gan == (c.solar[0].year - 3 - 1) % 10 + 1, f"year stem of {c.date}")
    if h.said("Годы ян — солнечные годы, начавшиеся в год с четной последней цифрой (1924, 1926, …), годы инь — "
              "с нечетной."):
        check(all((c.year_gan % 2 == 1) == (c.solar[0].year % 2 == 0) for c in everyone), "yang years")

    # Solar months.
    edges = {c.edge for c in charts}
    if h.said("каждый следующий — в начале следующего календарного месяца (с 4-го по 9-е число), месяц Крысы — "
              "в начале декабря, месяц Быка — в начале января"):
        check(all(4 <= d.day <= 9 for d in edges), "a solar month begins outside the 4th to 9th")
        check({(d.month, d.day) for d in edges if d.month == 2} == {(2, 4), (2, 5)}, "Tiger months")
    if h.said("первый месяц года, месяц Тигра (ветвь Инь), начинается вместе с солнечным годом 4 или 5 февраля"):
        check({d for d in edges if d.month == 2} == springs - {dt.date(1923, 2, 5)},
              "Tiger months and solar years begin apart")
    if h.said("Дата рождения — три списка: день (1–31), месяц (января … декабря) и год (1924–2007)."):
        check(run(chart, "32", "1", "1990", "1", "1").returncode != 0 and
              run(chart, "1", "13", "1990", "1", "1").returncode != 0, "day 32 or month 13 is taken")
    # The table of branches: the hour period of each branch, and when its solar month begins.
    begins = {1: "в начале декабря", 2: "в начале января", 3: "4–5 февраля", 4: "в начале марта",
              5: "в начале апреля", 6: "в начале мая", 7: "в начале июня", 8: "в начале июля",
              9: "в начале августа", 10: "в начале сентября", 11: "в начале октября", 12: "в начале ноября"}
    for zhi in range(1, 13):
        text = run(chart, "15", "5", "1980", str(zhi), "1").stdout
        label = re.search(r"Земная ветвь:\s+(\S+ \(\d+\) - \S+)", text).group(1)
        period = re.search(r"Время рождения: (\S+)", text).group(1)
        calendar_month = 12 if zhi == 1 else zhi - 1
        if h.said(f"{label} {BRANCH_CHARS[zhi - 1]}") and h.said(f"{begins[zhi]} {period}"):
            starts = {d for d in edges if d.month == calendar_month}
            check(starts and all(4 <= d.day <= 9 for d in starts) and
                  all(c.month_zhi == zhi for c in everyone if c.date in starts), f"the month of branch {zhi}")
    if h.said("Поэтому, например, рождение 3 марта относится к месяцу Тигра, а не Кролика."):
        check(all(c.month_zhi == 3 for c in everyone if (c.month, c.day) == (3, 3)), "3 March not a Tiger month")
    if h.said("месяц Змеи, первый месяц лета: в 1980 году он начался 5 мая"):
        check(dt.date(1980, 5, 5) in edges and by_date[(dt.date(1980, 5, 4), 1)].month_zhi == 5 and
              by_date[(dt.date(1980, 5, 5), 1)].month_zhi == 6, "the Snake month of 1980")

    # The seasonal stage, as the window shows it.
    stages = defaultdict(set)  # (element, month branch) -> texts
    for c in everyone:
        stages[(c.w["Label_Element"].capitalize(), c.month_zhi)].add(c.w["Label_Elstad"])
    words = ["в стадии процветания", "в стадии ослабления", "в стадии гибели", "в стадии зарождения"]
    for element, seasons in [("Дерево", "весной летом осенью зимой"), ("Огонь", "летом осенью зимой весной"),
                             ("Металл", "осенью зимой весной летом"), ("Вода", "зимой весной летом осенью")]:
        if h.said(f"{element} {seasons}"):
            for word, season in zip(words, seasons.split()):
                for zhi in SEASONS[season]:
                    check(stages[(element, zhi)] == {word}, f"{element} in month {zhi}: {stages[(element, zhi)]}")
    if h.said("Земля в третий месяц каждого сезона (Быка, Дракона, Барана, Собаки) в первый месяц каждого сезона "
              "(Тигра, Змеи, Обезьяны, Свиньи) не бывает во второй месяц каждого сезона (Кролика, Лошади, "
              "Петуха, Крысы)"):
        for zhis, word in [((2, 5, 8, 11), words[0]), ((3, 6, 9, 12), words[1]), ((1, 4, 7, 10), words[3])]:
            for zhi in zhis:
                check(stages[("Земля", zhi)] == {word}, f"Earth in month {zhi}: {stages[('Земля', zhi)]}")
    if h.said("Металл летом у программы «в стадии зарождения»"):
        check(all(stages[("Металл", z)] == {words[3]} for z in (6, 7, 8)), "Metal in summer")
    if h.said("Земля в месяцы Змеи и Обезьяны у программы «в стадии ослабления»"):
        check(stages[("Земля", 6)] == stages[("Земля", 9)] == {words[1]}, "Earth in Snake and Monkey months")

    # The five relations.
    relations = {}
    for c in everyone:
        relations[c.w["Label_Element"].capitalize()] = [c.w[f"Label_E{i}"].split(": ")[1].capitalize()
                                                        for i in range(1, 6)]
    for element, row in relations.items():
        if h.said(f"{element} {' '.join(row)}"):
            check(produces(row[0], element) and produces(element, row[1]) and controls(element, row[2]) and
                  controls(row[3], element) and row[4] == element, f"{element}: {row}")
    if h.said("Пример для стихии личности Вода: Усиление — МЕТАЛЛ, Творчество — ДЕРЕВО, Богатство — ОГОНЬ, "
              "Авторитет — ЗЕМЛЯ, Окружающие — ВОДА."):
        check(relations["Вода"] == ["Металл", "Дерево", "Огонь", "Земля", "Вода"], f"Water: {relations['Вода']}")
    if h.said("Дерево порождает Огонь, Огонь — Землю, Земля — Металл, Металл — Воду, Вода — Дерево.") and \
            h.said("Дерево разрушает (контролирует) Землю, Земля — Воду, Вода — Огонь, Огонь — Металл, Металл — "
                   "Дерево."):
        check(all(relations[e][1] == ELEMENTS[(i + 1) % 5] and relations[e][2] == ELEMENTS[(i + 2) % 5]
                  for i, e in enumerate(ELEMENTS)), "the cycles")

    # Gua.
    gua = defaultdict(set)  # (the year the solar year began in, sex) -> Gua numbers shown
    for c in charts:
        gua[(c.solar[0].year, c.sex)].add(int(c.w["Label_Gua"].split()[0]))
    if h.said("Для 1924–1999 годов сложите две его последние цифры и складывайте цифры суммы, пока не останется "
              "одна цифра; для 2000–2007 годов возьмите последнюю цифру года и прибавьте 1."):
        for (year, sex), shown in gua.items():
            r = year % 10 + 1 if year >= 2000 else (year % 100 - 1) % 9 + 1  # the digit sum, 1..9
            expected = 10 - r if sex == 1 else r + 5 if r + 5 <= 9 else r + 5 - 9
            if expected == 5:
                expected = 2 if sex == 1 else 8
            check(shown == {expected}, f"Gua of the solar year {year}, sex {sex}: {shown}, the help's rule: {expected}")
    if h.said("Пример: рождение 10 марта 1984 года: 8 + 4 = 12, 1 + 2 = 3. У мужчины Гуа 7, у женщины — 8. "
              "Родившиеся 1 февраля 1984 года относятся еще к солнечному 1983 году: 8 + 3 = 11, 1 + 1 = 2; "
              "у мужчины Гуа 8, у женщины — 7."):
        g = {(d, s): int(by_date[(d, s)].w["Label_Gua"].split()[0])
             for d in (dt.date(1984, 3, 10), dt.date(1984, 2, 1)) for s in (1, 2)}
        check([g[(dt.date(1984, 3, 10), 1)], g[(dt.date(1984, 3, 10), 2)], g[(dt.date(1984, 2, 1), 1)],
               g[(dt.date(1984, 2, 1), 2)]] == [7, 8, 8, 7], f"the Gua examples: {g}")
        check(by_date[(dt.date(1984, 2, 1), 1)].solar[0].year == 1983, "1.02.1984 in the solar 1983")
    trigrams = {c.w["Label_Gua"]: c.w["Label_Bagua"] for c in charts}
    for g, t in trigrams.items():
        h.said(f"{g} {t}")
    if h.said("Люди с Гуа 1, 3, 4 и 9 (восточная группа) имеют благоприятные север, юг, восток и юго-восток; люди "
              "с Гуа 2, 6, 7 и 8 (западная группа) — северо-восток, юго-запад, запад и северо-запад."):
        one_of_each = {}
        for c in charts:
            one_of_each.setdefault(int(c.w["Label_Gua"].split()[0]), c)
        check(sorted(one_of_each) == [1, 2, 3, 4, 6, 7, 8, 9], f"the Gua numbers shown: {sorted(one_of_each)}")
        for g, c in one_of_each.items():
            text = run(chart, str(c.day), str(c.month), str(c.year), "1", str(c.sex)).stdout
            directions = set(re.search(r"Благоприятные направления: (.*)", text).group(1).split(", "))
            check(directions == ({"С", "Ю", "В", "ЮВ"} if g in (1, 3, 4, 9) else {"СВ", "ЮЗ", "З", "СЗ"}),
                  f"Gua {g}: {directions}")

    # Luck pillars: the direction, the stems and the start age.
    if h.said("мужчина вперед назад женщина назад вперед"):
        for c in charts:
            check(c.forward == ((c.sex == 1) == (c.year_gan % 2 == 1)), f"direction of {c.date}, sex {c.sex}")
    if h.said("Например, при столпе месяца «Бин (3) - ЯО» и «Инь (3) - ЯД» и счете вперед столпы удачи будут: "
              "Дин (4) и Мао (4), У (5) и Чэнь (5)"):
        c = next(c for c in charts if c.month_gan == 3 and c.month_zhi == 3 and c.forward)
        check([c.w["Label_Tgan1"], c.w["Label_Tzhi1"], c.w["Label_Tgan2"], c.w["Label_Tzhi2"]] ==
              ["Дин (4) - ИО", "Мао (4) - ИД", "У (5) - ЯЗ", "Чэнь (5) - ЯЗ"], "the forward example")
    if h.said("если d меньше 8 — возраст 1 при любом направлении; иначе при счете вперед: (37 − d) : 3, при счете "
              "назад: (d − 6) : 3, в обоих случаях остаток отбрасывается."):
        for c in charts:
            rule = 1 if c.day < 8 else (37 - c.day) // 3 if c.forward else (c.day - 6) // 3
            check(c.age == rule and all(int(c.w[f"Label_Age{n}"]) == rule + 10 * (n - 1) for n in range(1, 7)),
                  f"ages of {c.date}, sex {c.sex}")
    ages = {(day, forward): {c.age for c in charts if c.day == day and c.forward == forward}
            for day in (8, 20) for forward in (True, False)}
    if check(all(len(a) == 1 for a in ages.values()), f"start ages by day: {ages}"):
        ahead, back, eighth = ages[(20, True)].pop(), ages[(20, False)].pop(), ages[(8, False)].pop()
        h.said(f"Например, рождение 20-го числа дает {ahead} {plural(ahead, 'год', 'года', 'лет')} при счете вперед "
               f"и {back} {plural(back, 'год', 'года', 'лет')} при счете назад; следующие столпы удачи начинаются на "
               f"10, 20, 30, 40 и 50 лет позже. При счете назад для рождения 8-го числа первый столп удачи начинается "
               f"в {eighth} лет.")

    # The start age against the days counted (the figures of tools/luck_age_gap).
    # The figures are the program's own: each quote below is written from what
    # korvilen-chart gives, so the help must state exactly these.
    first_week = [c for c in charts if c.day < 8]
    rest = [c for c in charts if c.day >= 8]
    gap = lambda c: abs(c.days // 3 - c.age)  # noqa: E731  whole years apart
    thirds = lambda c: abs(c.days - 3 * c.age)  # noqa: E731  the same in thirds of a year, before dropping
    within = sum(gap(c) <= 1 for c in first_week) / len(first_week)
    larger = sorted({gap(c) for c in first_week if gap(c) > 1})
    most = max(thirds(c) for c in first_week)
    if check(abs(within - 0.5) < 0.005, f"days 1-7 within a year: {within:.4f}, not half"):
        h.said(f"при рождении с 1-го по 7-е число возраст совпадает или расходится на год лишь в половине случаев, "
               f"в другой половине расхождение составляет от {larger[0]} до {larger[-1]} лет "
               f"({years_months(most)}, если не отбрасывать остаток)")
    share = sum(gap(c) <= 1 for c in rest) / len(rest)
    h.said(f"при рождении с 8-го по 31-е число расхождение не больше года в {share * 100:.1f} % случаев".replace(".", ","))
    ninth = {(d.year, d.month) for d in edges if d.day == 9}
    exceptions = [c for c in rest if gap(c) > 1]
    gaps = sorted({gap(c) for c in exceptions})
    if check(all(c.day == 8 and (c.year, c.month) in ninth for c in exceptions) and
             {c.forward for c in exceptions} == {True, False} and len(gaps) == 2,
             "the births of days 8-31 more than a year apart"):
        h.said(f"Исключение — рождение 8-го числа в месяце, солнечный месяц которого начинается 9-го (в октябре "
               f"многих лет и в сентябре 1927 года): тогда при любом направлении расхождение составляет "
               f"{gaps[0]}–{gaps[1]} лет (до {years_months(max(thirds(c) for c in exceptions), 'genitive')}, если "
               f"не отбрасывать остаток).")
        check(all(m == 10 for y, m in ninth - {(1927, 9)}) and (1927, 9) in ninth and len(ninth) > 10,
              f"solar months from the 9th: {sorted(ninth)}")
    largest = (max(gap(c) for c in first_week), max(gap(c) for c in rest))
    h.said(f"При рождении с 1-го по 7-е число расхождение может достигать {largest[0]} лет, при рождении 8-го числа "
           f"в месяце, солнечный месяц которого начинается 9-го, — {largest[1]} лет, в остальных случаях обычно не "
           f"больше года.")
    h.said(f"при рождении с 1-го по 7-е число он может расходиться с точным вплоть до {largest[0]} лет, а при "
           f"рождении 8-го числа в месяце, солнечный месяц которого начинается 9-го, — до {largest[1]} лет")
    if h.said("Мы сравнили правило с классическим счетом для каждой даты с 1924 по 2007 год"):
        check(len(first_week) + len(rest) == len(charts), "not every date was compared")

    # 3 May 1980: the luck start in days.
    c = by_date[(dt.date(1980, 5, 3), 2)]
    if check(not c.forward and c.edge.year == 1980 and c.year_gan % 2 == 1, "3 May 1980, a woman: not backward"):
        edge = f"{c.edge.day} {MONTHS_GENITIVE[c.edge.month - 1]}"
        days = f"{c.days} {plural(c.days, 'день', 'дня', 'дней')}"
        h.said(f"у женщины, родившейся 3 мая 1980 года, программа покажет возраст {c.age} "
               f"{plural(c.age, 'год', 'года', 'лет')}, а от предыдущей границы солнечного месяца, {edge}, прошло "
               f"{days} — по классическому счету {years_months(c.days)}.")
        h.said(f"Пример: женщина, родившаяся 3 мая 1980 года. Год 1980 — год ян, поэтому у женщины столпы удачи идут "
               f"назад. Солнечный месяц рождения (месяц {ANIMALS_GENITIVE[c.month_zhi - 1]}) начался {edge}, с тех "
               f"пор прошло {days}: {c.days} : 3 = {c.days // 3} лет и {c.days % 3} дня в остатке, то есть "
               f"{c.luck['ru']} Главное окно для той же даты показывает возраст {c.age}.")

    # The edges of the range.
    if h.said("солнечный месяц, в который попадают 1–5 января 1924 года, начался 8 декабря 1923 года, а месяц, "
              "следующий за начавшимся 7 декабря 2007 года, начинается 6 января 2008 года (оба дня — по солнечным "
              "сезонам по пекинскому времени)."):
        back = [by_date[(dt.date(1924, 1, d), s)] for d in range(1, 6) for s in (1, 2)]
        check({c.edge for c in back if not c.forward} == {dt.date(1923, 12, 8)} and
              by_date[(dt.date(1924, 1, 6), 1)].month_zhi == 2 and by_date[(dt.date(1924, 1, 5), 1)].month_zhi == 1,
              "1-5 January 1924")
        ahead = [by_date[(dt.date(2007, 12, d), s)] for d in (7, 31) for s in (1, 2)]
        check({c.edge for c in ahead if c.forward} == {dt.date(2008, 1, 6)} and
              by_date[(dt.date(2007, 12, 7), 1)].month_zhi == 1, "7 December 2007")
        for year, month, day in [(1923, 12, 8), (2008, 1, 6)]:
            t = month_term(year, month) + BEIJING
            check(t.date() == dt.date(year, month, day) and not near_midnight(t), f"the term of {year}-{month}: {t}")
    # The name the save dialog proposes: the birth date as the program writes dates (the window's
    # tests pin the name itself).
    if h.said("предлагает имя по дате рождения, например «карта-15.05.1980.png»"):
        check(re.fullmatch(r"(\d{1,2})\.(\d{2})\.(\d{4})", "15.05.1980") and
              by_date[(dt.date(1980, 5, 15), 1)].w["Label_YSolarAnimal"].endswith("(5.02.1980—3.02.1981)"),
              "the date of the proposed name")
    return everyone, edges, firsts


def calendar_claims(h, edges, firsts):
    """The tables as dates in Beijing time, and their known differences."""
    terms = {d: month_term(d.year, d.month) + BEIJING for d in edges}
    apart = {d: t for d, t in terms.items() if t.date() != d and not near_midnight(t)}
    if h.said("Дни начала солнечных месяцев и китайского Нового года в таблицах программы — это даты по пекинскому "
              "времени (UTC+8)"):
        # Beijing time fits the table better than any other whole hour.
        fits = {hours: sum((t - BEIJING + dt.timedelta(hours=hours)).date() == d for d, t in terms.items())
                for hours in range(0, 13)}
        check(max(fits, key=fits.get) == 8, f"days matching the terms by time zone: {fits}")
        moons = new_moons_between(min(firsts), max(firsts))
        moon_days = {(t + BEIJING).date() for t in moons}
        check(sorted(d for d in firsts if d not in moon_days) == [dt.date(1925, 1, 25)],
              f"lunar new years on no new moon: {sorted(d for d in firsts if d not in moon_days)}")
    if h.said("Кроме того, в нескольких десятках случаев таблица солнечных месяцев ставит начало месяца на день "
              "раньше или позже, чем получается по пекинскому времени: например, месяц Быка в високосные годы "
              "с 1948 по 2004 год начинается по таблице 5 января, а по расчету — 6 января."):
        check(20 <= len(apart) < 100, f"{len(apart)} month starts apart from the terms")
        for year in range(1948, 2005, 4):
            d = dt.date(year, 1, 5)
            check(d in apart and apart[d].date() == dt.date(year, 1, 6), f"January {year}")
    if h.said("Все такие расхождения приходятся на день начала месяца или соседний с ним день"):
        check(all(abs((t.date() - d).days) == 1 for d, t in terms.items() if t.date() != d),
              "a table day more than a day off its term")
    if h.said("1972: год Крысы начался 15 февраля 1972 года, и программа ведет год Свиньи до 14.02.1972. Дата "
              "16 января 1972 года, которая встречается в таблицах как начало года, — это начало двенадцатого "
              "месяца года Свиньи."):
        check(dt.date(1972, 2, 15) in firsts and dt.date(1972, 1, 16) not in firsts, "the new year of 1972")
        moons = [(t + BEIJING).date() for t in new_moons_between(dt.date(1971, 12, 1), dt.date(1972, 3, 1))]
        check(dt.date(1972, 1, 16) in moons and dt.date(1972, 2, 15) in moons and
              dt.date(1972, 1, 16) == moons[moons.index(dt.date(1972, 2, 15)) - 1], f"new moons of 1972: {moons}")
    if h.said("1925: в таблице программы китайский Новый год — 25.01.1925, на день позже астрономического "
              "новолуния (24 января 1925 года, около 22:45 по пекинскому времени). Программа сохраняет таблицу: "
              "рождение 24 января 1925 года она относит еще к лунному году Крысы"):
        check(dt.date(1925, 1, 25) in firsts, "the new year of 1925")
        moon = next(t + BEIJING for t in new_moons_between(dt.date(1925, 1, 20), dt.date(1925, 1, 28)))
        check(dt.date(1925, 1, 24) == moon.date() and abs(moon - dt.datetime(1925, 1, 24, 22, 45)) <
              dt.timedelta(minutes=10), f"the new moon of January 1925: {moon}")


def example_claims(h, chart):
    """The worked example, 15 May 1980, 9:00—11:00, a woman, and its detailed chart."""
    text = run(chart, "15", "5", "1980", "6", "2").stdout
    obj = json.loads(run(chart, "--json", "--extended", "15", "5", "1980", "6", "2").stdout)
    w = {k: v.get("text", v.get("picture")) for k, v in obj["widgets"].items()}
    ext = obj["extended"]
    if h.said("Разберем карту женщины, родившейся 15 мая 1980 года между 9 и 11 часами. Чтобы видеть ее перед "
              "собой, выберите 15, «мая», 1980, «9:00—11:00», «Ж»"):
        check(text.startswith("Дата рождения: 15 мая 1980   Время рождения: 9:00—11:00   Пол: Ж"), text[:80])
    if h.said("год — Гэн и Шэнь (оба Металл), месяц — Синь (Металл) и Сы (Огонь), день — У (Земля) и Цзы (Вода), "
              "час — Дин и Сы (оба Огонь)"):
        check([w[k] for k in ("Label_YSolarGan", "Label_YSolarZhi", "Label_Mgan", "Label_Mzhi", "Label_DayGan",
                              "Label_DayZhi", "Label_HourGan", "Label_HourZhi")] ==
              ["Гэн (7) - ЯМ", "Шэнь (9) - ЯМ", "Синь (8) - ИМ", "Сы (6) - ИО", "У (5) - ЯЗ", "Цзы (1) - ЯВ",
               "Дин (4) - ИО", "Сы (6) - ИО"], "the example's pillars")
    if h.said("отсюда надпись «в стадии ослабления»"):
        check(w["Label_Element"] == "ЗЕМЛЯ" and w["Label_Elstad"] == "в стадии ослабления", "the example's stage")
    if h.said("Усиление Огонь 3: Дин и Сы часа, Сы месяца") and h.said("Окружающие Земля 0 (1/8 в главном окне") and \
            h.said("Творчество Металл 3: Гэн и Шэнь года, Синь месяца") and h.said("Богатство Вода 1: Цзы дня") and \
            h.said("Авторитет Дерево 0 контролирует"):
        check([w[f"Label_{e}Fr"] for e in ("Fire", "Earth", "Metal", "Water", "Wood")] ==
              ["3/8 — Огонь", "1/8 — Земля", "3/8 — Металл", "1/8 — Вода", "0/8 — Дерево"], "the example's counts")
        check([w[f"Label_E{i}"] for i in range(1, 6)] ==
              ["Усиление: ОГОНЬ", "Творчество: МЕТАЛЛ", "Богатство: ВОДА", "Авторитет: ДЕРЕВО", "Окружающие: ЗЕМЛЯ"],
              "the example's relations")
    if h.said("Инь и ян поровну: по 4."):
        check(w["Label_YinFr"] == "4/8 — Инь" and w["Label_YangFr"] == "4/8 — Ян", "the example's yin and yang")
    hidden = {place: [x["stem"] for x in p["hidden"]] for place, p in ext["pillars"].items()}
    if h.said("В ветвях скрыто еще десять стволов (подробнее — в шаге 6): в каждой из двух ветвей Сы — Бин (Огонь), "
              "Гэн (Металл) и У (Земля), в Шэнь — Гэн, Жэнь (Вода) и У, в Цзы — Гуй (Вода). Со скрытыми стволами "
              "у Земли появляются три опоры ее же стихии — ствол У в обеих Сы и в Шэнь, Огонь получает еще два "
              "знака, Металл — три, Вода — два."):
        check(hidden == {"hour": ["丙", "庚", "戊"], "day": ["癸"], "month": ["丙", "庚", "戊"],
                         "year": ["庚", "壬", "戊"]}, f"the example's hidden stems: {hidden}")
        counts = Counter(stem_element(STEM_CHARS.index(s) + 1) for stems in hidden.values() for s in stems)
        check(counts == Counter({"Земля": 3, "Огонь": 2, "Металл": 3, "Вода": 2}), f"hidden elements: {counts}")
    if h.said("Гуа 4 (Дерево), триграмма Сюнь (Ветер), восточная группа. Благоприятны север (1 — Шэн Ци), юг "
              "(2 — Тянь И), восток (3 — Янь Нянь) и юго-восток (4 — Фу Вэй)"):
        check(w["Label_Gua"] == "4 (Дерево)" and w["Label_Bagua"] == "Сюнь (Ветер)" and
              "Благоприятные направления: С, Ю, В, ЮВ" in text, "the example's Gua")
    if h.said("Солнечный год — 1980: 8 + 0 = 8; у женщины 8 + 5 = 13, 13 − 9 = 4."):
        check("(5.02.1980—3.02.1981)" in w["Label_YSolarAnimal"], "the example's solar year")
    luck = ext["luck_start"]
    # The day of the change: the birth, plus the years and months counted in days.
    months = 1980 * 12 + 4 + luck["years"] * 12 + luck["months"]
    change = dt.date(months // 12, months % 12 + 1, 15)
    when = f"{change.day} {MONTHS_GENITIVE[change.month - 1]} {change.year} года"
    counted = years_months(3 * luck["years"] + luck["months"] // 4)
    if check(w["Label_Tgan1"] == "Гэн (7) - ЯМ" and w["Label_Mgan"] == "Синь (8) - ИМ", "the example runs backward"):
        h.said(f"Год 1980 — год ян (ствол Гэн), поэтому у женщины столпы удачи идут назад от столпа месяца Синь — "
               f"Сы. Рождение 15-го числа: (15 − 6) : 3 = {w['Label_Age1']}, первый столп удачи начинается в "
               f"{w['Label_Age1']} года. По классическому счету от начала месяца Змеи 5 мая до рождения прошло "
               f"{luck['days']} {plural(luck['days'], 'день', 'дня', 'дней')} — {counted}, то есть первый столп удачи начинается около {when}.")
    h.said(f"Например, для рождения 15 мая 1980 года подробная карта дает {counted}: первый столп удачи начинается "
           f"около {when}, второй — около {change.day} {MONTHS_GENITIVE[change.month - 1]} {change.year + 10} года.")
    rows = [(w[f"Label_Age{n}"], w[f"Label_Tgan{n}"], w[f"Label_Tzhi{n}"]) for n in range(1, 7)]
    for age, gan, zhi in rows:
        g, z = stem_element(number(gan)), BRANCH_ELEMENT[number(zhi) - 1]
        h.said(f"{age} {gan}, {zhi} {g}, {z}")
    if h.said("Столпы удачи с 13 до 33 лет приносят Дерево — стихию «Авторитета», которой в самой карте нет, а столпы "
              "с 33 до 53 лет — Огонь, «Усиление»."):
        check([r[0] for r in rows] == ["3", "13", "23", "33", "43", "53"], "the example's ages")
    if h.said("ЧАС 丁巳 ДЕНЬ 戊子 МЕСЯЦ 辛巳 ГОД 庚申"):
        p = ext["pillars"]
        got = []
        for place in ("hour", "day", "month", "year"):
            got.append([p[place]["ru"]["stem_god"], [x["ru"]["god"] for x in p[place]["hidden"]],
                        p[place]["ru"]["stage"], p[place]["ru"]["nayin"]])
        lines = [f"{p[x]['stem']} {g[0]}" for x, g in zip(("hour", "day", "month", "year"), got)]
        h.said("Ствол и его божество " + " ".join(lines))
        hid = [", ".join(f"{s['stem']} {s['ru']['god']}" for s in p[x]["hidden"])
               for x in ("hour", "day", "month", "year")]
        h.said("Скрытые стволы " + " ".join(hid))
        h.said("Стадия жизни ствола дня " + " ".join(g[2] for g in got))
        h.said("На Инь " + " ".join(g[3] for g in got))
    if h.said(f"Под таблицей подробная карта показывает начало столпов удачи по дням: {luck['days']} дней — "
              f"{counted} при возрасте {w['Label_Age1']} в главном окне."):
        check(f"Начало столпов удачи по дням: {luck['days']} дней — {luck['ru']} (возраст в главном окне: "
              f"{w['Label_Age1']})" in text, "the example's luck start line")


def detailed_claims(h, pillars):
    """The tables of the detailed chart against what the program shows for every pillar."""
    hidden, gods, stages, nayin = pillars.hidden, pillars.gods, pillars.stages, pillars.nayin
    for b, stems in hidden.items():
        z = BRANCH_CHARS.index(b)
        h.said(f"{BRANCH_NAMES[z]} {b} " + ", ".join(f"{s} {STEM_NAMES[STEM_CHARS.index(s)]}" for s in stems))
    if h.said("Первый — главная ци ветви, он всегда той же стихии, что и ветвь (у Цзы, Сы, У и Хай — другой "
              "полярности"):
        for b, stems in hidden.items():
            z, s = BRANCH_CHARS.index(b) + 1, STEM_CHARS.index(stems[0]) + 1
            check(stem_element(s) == BRANCH_ELEMENT[z - 1], f"main qi of {b}")
            check((s % 2 == z % 2) == (b not in "子午巳亥"), f"polarity of the main qi of {b}")
    if h.said("в Цзы 子 (1, ян) скрыт Гуй 癸 — инь-Вода, в У 午 (7, ян) — Дин 丁, инь-Огонь, в Сы 巳 (6, инь) — "
              "Бин 丙, ян-Огонь, в Хай 亥 (12, инь) — Жэнь 壬, ян-Вода."):
        check([hidden[b][0] for b in "子午巳亥"] == ["癸", "丁", "丙", "壬"], "the four branches' main qi")

    # The ten gods by the help's table.
    table = {("same", True): "比肩", ("same", False): "劫财", ("made", True): "食神", ("made", False): "伤官",
             ("ruled", True): "偏财", ("ruled", False): "正财", ("ruler", True): "七杀", ("ruler", False): "正官",
             ("maker", True): "偏印", ("maker", False): "正印"}
    if h.said("та же стихия Окружающие Друг (比肩) Грабитель богатства (劫财) ее порождает Хозяин дня Творчество "
              "Бог еды (食神) Ранящий чиновник (伤官) ее контролирует Хозяин дня Богатство Непрямое богатство (偏财) "
              "Прямое богатство (正财) она контролирует Хозяина дня Авторитет Семь убийств (七杀) Прямой чиновник "
              "(正官) она порождает Хозяина дня Усиление Непрямая печать (偏印) Прямая печать (正印)"):
        for (day, stem), god in gods.items():
            d, s = STEM_CHARS.index(day) + 1, STEM_CHARS.index(stem) + 1
            de, se = stem_element(d), stem_element(s)
            kind = ("same" if de == se else "made" if produces(de, se) else "ruled" if controls(de, se)
                    else "ruler" if controls(se, de) else "maker")
            check(god == table[(kind, d % 2 == s % 2)], f"the god of {stem} for day stem {day}: {god}")
        check(len(gods) == 100, f"{len(gods)} pairs of day stem and stem seen")
    if h.said("Например, для ствола дня Синь (инь-Металл) ствол И (инь-Дерево) — Непрямое богатство: Металл "
              "контролирует Дерево, и оба ствола инь; ствол У (ян-Земля) — Прямая печать: Земля порождает Металл, "
              "полярности разные."):
        check(gods[("辛", "乙")] == "偏财" and gods[("辛", "戊")] == "正印", "the gods of day stem Синь")

    # The twelve stages: born where the help says, yang forward, yin backward.
    order = ["长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"]
    births = {"甲": "亥", "丙": "寅", "戊": "寅", "庚": "巳", "壬": "申", "乙": "午", "丁": "酉", "己": "酉", "辛": "子",
              "癸": "卯"}
    if h.said("вперед: Цзя рождается в Хай (亥), Бин и У — в Инь (寅), Гэн — в Сы (巳), Жэнь — в Шэнь (申); назад: "
              "И рождается в У (午), Дин и Цзи — в Ю (酉), Синь — в Цзы (子), Гуй — в Мао (卯)."):
        for (day, branch), (stage, _) in stages.items():
            step = 1 if STEM_CHARS.index(day) % 2 == 0 else -1
            at = (BRANCH_CHARS.index(branch) - BRANCH_CHARS.index(births[day])) * step % 12
            check(stage == order[at], f"stage of {day} in {branch}: {stage}")
        check(len(stages) == 120, f"{len(stages)} pairs of day stem and branch seen")
    names = {stage: ru for stage, ru in stages.values()}
    for i, stage in enumerate(order, 1):
        h.said(f"{i} {names[stage]} ({stage})")
    if h.said("Например, Цзя: Хай — Рождение, Цзы — Омовение, Чоу — Облачение, Инь — Вступление в должность и так "
              "далее; Синь: Цзы — Рождение, Хай — Омовение, Сюй — Облачение, Ю — Вступление в должность."):
        check([stages[("甲", b)][1] for b in "亥子丑寅"] == [stages[("辛", b)][1] for b in "子亥戌酉"] ==
              ["Рождение", "Омовение", "Облачение", "Вступление в должность"], "the stage examples")

    # Nayin: the help's table, and how the names end and begin.
    check(len(nayin) == 60, f"{len(nayin)} of the sixty pillars seen")
    cycle = [STEM_CHARS[i % 10] + BRANCH_CHARS[i % 12] for i in range(60)]
    for i in range(0, 60, 2):
        hanzi, ru = nayin[cycle[i]]
        check(nayin[cycle[i + 1]] == (hanzi, ru), f"nayin of {cycle[i + 1]}")
        h.said(f"{cycle[i]} {cycle[i + 1]} {ru} ({hanzi})")
    if h.said("Китайское имя всегда кончается иероглифом одной из пяти стихий (金 Металл, 火 Огонь, 木 Дерево, "
              "土 Земля, 水 Вода), а русское с этой стихии начинается: 海中金 — «Металл в море»."):
        glyph = {"金": "Металл", "火": "Огонь", "木": "Дерево", "土": "Земля", "水": "Вода"}
        for hanzi, ru in nayin.values():
            check(ru.split()[0] == glyph[hanzi[-1]], f"nayin {hanzi} {ru}")
    if h.said("у столпа Цзя-Цзы (Дерево и Вода) На Инь — Металл в море."):
        check(nayin["甲子"] == ("海中金", "Металл в море"), "the nayin of 甲子")


def largest_gaps(charts):
    """How far, in whole years, the window's start age lies at most from the
    age counted in days: for births on days 1 to 7, and on the other days."""
    return tuple(max(abs(c.days // 3 - c.age) for c in charts if first_week == (c.day < 8))
                 for first_week in (True, False))


def man_text(path):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"^\.(?:[A-Z]{1,2}|B|I|BR|IR|RB)\b ?", "", text, flags=re.M)
    text = re.sub(r"^\.\S+.*$", "", text, flags=re.M)
    for a, b in [(r"\-", "-"), (r"\(em", "—"), (r"\(en", "–"), (r"\~", " "), (r"\%", ""), (r"\ ", " ")]:
        text = text.replace(a, b)
    return re.sub(r"\s+", " ", text)


# ----------------------------------------------------------------- words and typography

def typography(help_raw, sections):
    raw = checked_here(sections)
    text = fold(raw)
    months = "|".join(MONTHS_GENITIVE)
    for what, pattern in [
        ("a plain space between day and month", rf"\d {{1}}(?:{months})\b"),
        ("a plain space before «года»", r"\d{4} (?:года|году)\b"),
        ("«На Инь» without a non-breaking space", r"На Инь"),
        ("«Ба Цзы» without a non-breaking space", r"Ба Цзы"),
        ("a time range without an em dash", r"\d:\d\d ?[-–] ?\d"),
    ]:
        for m in re.finditer(pattern, raw):
            check(False, f"{what}: …{raw[max(0, m.start() - 40):m.end() + 20]}…")
    for word, why in [("целодневн", "a calque"), ("папк", "«каталог»"), ("основно", "«главное окно»"),
                      ("Окно с результатом", "«главное окно»"), ("двенадцать дворцов", "a Zi Wei term"),
                      ("ближайш", "the border in the luck pillars' direction"), ("Пояс и шапка", "«Облачение»"),
                      ("печатает команда", "«выводит»"), ("кроме ее собственной стихии", "a slip"),
                      ("преодолева", "the cycle of destruction (control)"), ("Круг", "«цикл»"),
                      ("поднимается вверх", "a pleonasm")]:
        check(word not in text, f"the help says «{word}» ({why})")
    # "такт" only as the books' word, where the terms are given.
    for name, raw_section in sections.items():
        if name not in CHECKED_ELSEWHERE | {"terms", "luck"}:
            check("такт" not in fold(raw_section), f"«такт» in section {name}")
    check(fold(sections["luck"]).count("такт") == 1, "«такт» more than once in the luck pillars' section")
    # The sections are numbered 1, 2, 3 ... in the order of the contents.
    numbers = [int(n) for n in re.findall(r"<h2>(\d+)\. ", help_raw)]
    check(numbers == list(range(1, len(numbers) + 1)), f"section numbers {numbers}")
    contents = re.findall(r'<li><a href="#([a-z]+)">', sections["contents"])
    headed = re.findall(r'<a name="([a-z]+)"></a>\s*<h2>\d+\. ', help_raw)
    check(contents == headed, f"contents {contents} against sections {headed}")


def years_claims(h, chart):
    """The page «Годы»: the luck pillars in dates, the span of years, the start of a year, the luck
    pillars of a year, against korvilen-chart --years for the worked example."""
    birth = ("15", "5", "1980", "6", "2")
    obj = json.loads(run(chart, "--json", "--years", "1984-2026", *birth).stdout)
    luck = obj["luck_pillars"]
    years = {y["year"]: y for y in obj["years"]}
    if h.said("у женщины, родившейся 15 мая 1980 года с 9:00 до 11:00, начало по дням — 3 года 4 месяца, и первый "
              "столп удачи начинается 15 сентября 1983 года."):
        check(luck[0]["age"] == {"years": 3, "months": 4} and luck[0]["from"] == "1983-09-15",
              f"the first luck pillar in dates: {luck[0]['age']}, {luck[0]['from']}")
    if h.said("Ниже — годы, выбранные в полях «от» и «до», любые в пределах 1924–2100."):
        check([run(chart, "--json", "--years", span, *birth).returncode for span in ("1924-2100", "1923", "2101")]
              == [0, 2, 2], "the span of years 1924-2100")
    if h.said("для более поздних лет точного дня программа не знает и пишет «около 4 февраля»."):
        check(years[2007]["start_exact"] and years[2007]["start"] == "2007-02-04", "the start of 2007")
        check(not years[2008]["start_exact"] and years[2008]["ru"]["start"] == "около 4 февраля",
              f"the start of 2008: {years[2008]['ru']['start']}")
    if h.said("год 1984 — Цзя-Цзы (甲子), год 2026 — Бин-У (丙午)."):
        check([(years[y]["stem"] + years[y]["branch"], years[y]["ru"]["pillar"]) for y in (1984, 2026)] ==
              [("甲子", "Цзя-Цзы"), ("丙午", "Бин-У")], "the pillars of 1984 and 2026")
    if h.said("у той же женщины в 2023 году — «4, с 15.09.2023 — 5», и отношения года показаны с обоими столпами, "
              "каждый назван своим номером: «Наказание с ветвью столпа удачи 5 (子卯)»."):
        y = years[2023]
        check((y["luck_pillar"], y["next_luck_pillar"], luck[4]["from"]) == (4, 5, "2023-09-15"),
              f"the luck pillars of 2023: {y['luck_pillar']}, {y['next_luck_pillar']}, {luck[4]['from']}")
        text = run(chart, "--years", "2023", *birth).stdout
        check("столп удачи 4, с 15.09.2023 — 5" in text and "Наказание с ветвью столпа удачи 5 (子卯)" in text,
              "the text of 2023")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--chart", required=True)
    ap.add_argument("--help-file", required=True)
    ap.add_argument("--man-dir", required=True)
    args = ap.parse_args()

    raw = open(args.help_file, encoding="utf-8").read()
    sections = help_sections(raw)
    h = Quotes("the help", fold(checked_here(sections)))

    charts, pillars = all_charts(args.chart)
    everyone, edges, firsts = window_claims(h, charts, args.chart)
    calendar_claims(h, edges, firsts)
    example_claims(h, args.chart)
    detailed_claims(h, pillars)
    years_claims(h, args.chart)
    typography(raw, sections)

    # Every date and year of the help is one that a claim has checked.
    months = "|".join(MONTHS_GENITIVE)
    for where in h.uncovered(rf"\b\d{{1,2}}(?:–\d{{1,2}})? (?:{months})\b|\b{DATE}\b|\b(?:19[2-9]\d|20[0-2]\d)\b"):
        check(False, f"the help gives a date no claim checks: …{where}…")

    en = Quotes("korvilen(1)", man_text(f"{args.man_dir}/korvilen.1"))
    ru = Quotes("korvilen(1) ru", man_text(f"{args.man_dir}/ru/korvilen.1"))
    first, rest = largest_gaps(charts)
    en.said(f"for a birth on days 1 to 7 it can differ from the age counted in days to the edge of the solar month "
            f"by up to {first} years, and for a birth on the 8th of a month whose solar month begins on the 9th by "
            f"up to {rest} years.")
    ru.said(f"при рождении с 1-го по 7-е число он может расходиться с возрастом, сосчитанным по дням до границы "
            f"солнечного месяца, вплоть до {first} лет, а при рождении 8-го числа в месяце, солнечный месяц "
            f"которого начинается 9-го, — до {rest} лет")

    for f in FAILURES:
        print("FAIL:", f)
    print(f"{len(FAILURES)} failures; {len(h.covered)} quotes of the help checked against "
          f"{len(charts)} charts of korvilen-chart")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
