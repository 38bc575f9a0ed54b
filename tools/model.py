#!/usr/bin/env python3
"""An independent model of the Korvilen chart, and a sweep that checks
korvilen-chart against it.

The model is written straight from the chart rules, table by table, in the
plainest form: dates are datetime.date, the day pillar counts days from
1 January 1924, every text is built from its words. It shares no code or table
with the C++ core, so the two can only agree by both being right.

  model.py chart DAY MONTH YEAR HOUR SEX     the model's JSON line for one chart
  model.py sweep --chart PATH [--jobs N]     every one of the 749,952 inputs
                                             through PATH --batch, compared
                                             field for field
  model.py selftest                          the model against worked examples

Python 3 standard library only.
"""

import argparse
import datetime
import functools
import json
import multiprocessing
import subprocess
import sys
import tempfile

D = datetime.date

# ---------------------------------------------------------------- catalogue

WOOD, FIRE, EARTH, METAL, WATER = range(5)

# word, upper-case word, colour name, adjective (feminine), adjective (masculine)
ELEMENTS = [
    ("Дерево", "ДЕРЕВО", "clGreen", "Зеленой", "Зеленого"),
    ("Огонь", "ОГОНЬ", "clRed", "Красной", "Красного"),
    ("Земля", "ЗЕМЛЯ", "clMaroon", "Желтой", "Желтого"),
    ("Металл", "МЕТАЛЛ", "clWhite", "Белой", "Белого"),
    ("Вода", "ВОДА", "clBlack", "Черной", "Черного"),
]
ELEMENT_BUTTONS = ["Button_Wood", "Button_Fire", "Button_Earth", "Button_Metal", "Button_Water"]
ELEMENT_LETTER = ["Д", "О", "З", "М", "В"]

STEM_NAMES = ["Цзя", "И", "Бин", "Дин", "У", "Цзи", "Гэн", "Синь", "Жэнь", "Гуй"]
BRANCH_NAMES = ["Цзы", "Чоу", "Инь", "Мао", "Чэнь", "Сы", "У", "Вэй", "Шэнь", "Ю", "Сюй", "Хай"]
BRANCH_ELEMENTS = [WATER, EARTH, WOOD, WOOD, EARTH, FIRE, FIRE, EARTH, METAL, METAL, EARTH, WATER]
# animal in the genitive, and whether it takes the feminine adjective
ANIMALS = [
    ("Крысы", True), ("Быка", False), ("Тигра", False), ("Кролика", False),
    ("Дракона", False), ("Змеи", True), ("Лошади", True), ("Барана", False),
    ("Обезьяны", True), ("Петуха", False), ("Собаки", True), ("Свиньи", True),
]


def stem_element(g):
    return (g - 1) // 2


def polarity_letter(n):
    return "Я" if n % 2 == 1 else "И"


@functools.lru_cache(maxsize=None)
def stem_label(g):
    return f"{STEM_NAMES[g - 1]} ({g}) - {polarity_letter(g)}{ELEMENT_LETTER[stem_element(g)]}"


@functools.lru_cache(maxsize=None)
def branch_label(z):
    return f"{BRANCH_NAMES[z - 1]} ({z}) - {polarity_letter(z)}{ELEMENT_LETTER[BRANCH_ELEMENTS[z - 1]]}"


def stem_picture(g):
    return f"GAN_{g:02d}"


def branch_picture(z):
    return f"ZHI_{z:02d}"


def year_pillar(gregorian_year):
    return (gregorian_year - 4) % 10 + 1, (gregorian_year - 4) % 12 + 1


def show_date(d):
    return f"{d.day}.{d.month:02d}.{d.year}"


def year_line(gregorian_year, first, last):
    g, z = year_pillar(gregorian_year)
    e = stem_element(g)
    animal, feminine = ANIMALS[z - 1]
    if gregorian_year == 1999:  # both year tables name the 1999 animal so
        animal, feminine = "Зайца", False
    adjective = ELEMENTS[e][3] if feminine else ELEMENTS[e][4]
    text = f"Год {adjective} ({ELEMENTS[e][0]}) {animal} ({show_date(first)}—{show_date(last)})"
    return text, ELEMENTS[e][2]


# ---------------------------------------------------------------- lunar year

# Chinese New Year of each lunar year 1923..2007. The Rat year 1972 began on
# 15 February 1972 (16 January 1972 began the Pig year's twelfth month).
NEW_YEAR = {
    1923: "16.02", 1924: "5.02", 1925: "25.01", 1926: "13.02", 1927: "2.02", 1928: "23.01",
    1929: "10.02", 1930: "30.01", 1931: "17.02", 1932: "6.02", 1933: "26.01", 1934: "14.02",
    1935: "4.02", 1936: "24.01", 1937: "11.02", 1938: "31.01", 1939: "19.02", 1940: "8.02",
    1941: "27.01", 1942: "15.02", 1943: "5.02", 1944: "25.01", 1945: "13.02", 1946: "2.02",
    1947: "22.01", 1948: "10.02", 1949: "29.01", 1950: "17.02", 1951: "6.02", 1952: "27.01",
    1953: "14.02", 1954: "3.02", 1955: "24.01", 1956: "12.02", 1957: "31.01", 1958: "18.02",
    1959: "8.02", 1960: "28.01", 1961: "15.02", 1962: "5.02", 1963: "25.01", 1964: "13.02",
    1965: "2.02", 1966: "21.01", 1967: "9.02", 1968: "30.01", 1969: "17.02", 1970: "6.02",
    1971: "27.01", 1972: "15.02", 1973: "3.02", 1974: "23.01", 1975: "11.02", 1976: "31.01",
    1977: "18.02", 1978: "7.02", 1979: "28.01", 1980: "16.02", 1981: "5.02", 1982: "25.01",
    1983: "13.02", 1984: "2.02", 1985: "20.02", 1986: "9.02", 1987: "29.01", 1988: "17.02",
    1989: "6.02", 1990: "27.01", 1991: "15.02", 1992: "4.02", 1993: "23.01", 1994: "10.02",
    1995: "31.01", 1996: "19.02", 1997: "7.02", 1998: "28.01", 1999: "16.02", 2000: "5.02",
    2001: "24.01", 2002: "12.02", 2003: "1.02", 2004: "22.01", 2005: "9.02", 2006: "29.01",
    2007: "18.02", 2008: "7.02",
}


def new_year(y):
    day, month = NEW_YEAR[y].split(".")
    return D(y, int(month), int(day))


def lunar_year(d):
    """The Gregorian year in which the lunar year holding d began."""
    return d.year if d >= new_year(d.year) else d.year - 1


@functools.lru_cache(maxsize=None)  # pure; the sweep asks again and again
def lunar_line(y):
    return year_line(y, new_year(y), new_year(y + 1) - datetime.timedelta(days=1))


# ---------------------------------------------------------------- solar year

def spring_day(y):
    """Day of February on which the solar year y begins."""
    if 1923 <= y <= 1946:
        return 5 if y % 4 in (0, 3) else 4
    if 1947 <= y <= 1983:
        return 5 if y % 4 == 0 else 4
    return 4


# The same as a table by decade, 1920..2008 (None: outside the range).
SPRING_BY_DECADE = {
    1920: [None, None, None, 5, 5, 4, 4, 5, 5, 4],
    1930: [4, 5, 5, 4, 4, 5, 5, 4, 4, 5],
    1940: [5, 4, 4, 5, 5, 4, 4, 4, 5, 4],
    1950: [4, 4, 5, 4, 4, 4, 5, 4, 4, 4],
    1960: [5, 4, 4, 4, 5, 4, 4, 4, 5, 4],
    1970: [4, 4, 5, 4, 4, 4, 5, 4, 4, 4],
    1980: [5, 4, 4, 4, 4, 4, 4, 4, 4, 4],
    1990: [4] * 10,
    2000: [4, 4, 4, 4, 4, 4, 4, 4, 4, None],
}
for _y in range(1923, 2009):
    assert SPRING_BY_DECADE[_y // 10 * 10][_y % 10] in (None, spring_day(_y)), _y


def spring(y):
    return D(y, 2, spring_day(y))


def solar_year(d):
    return d.year if d >= spring(d.year) else d.year - 1


@functools.lru_cache(maxsize=None)
def solar_line(y):
    return year_line(y, spring(y), spring(y + 1) - datetime.timedelta(days=1))


# ---------------------------------------------------------------- solar month

# month: (calendar month in which it begins, usual first day, {other day: years})
MONTH_STARTS = {
    2: (1, 6, {5: [1948, 1952, 1956, 1960, 1964, 1966, 1968, 1972, 1976, 1980, 1984, 1985,
                   1988, 1989, 1992, 1993, 1996, 1997, 2000, 2001, 2004, 2005],
               7: [1933]}),
    3: (2, 4, {5: [1924, 1927, 1928, 1931, 1932, 1935, 1936, 1939, 1940, 1943, 1944, 1948,
                   1952, 1956, 1960, 1964, 1968, 1972, 1976, 1980]}),
    4: (3, 6, {5: [1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004]}),
    5: (4, 5, {6: [1927, 1931, 1935, 1939, 1943],
               4: [1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004]}),
    6: (5, 6, {5: [1944, 1948, 1952, 1956, 1960, 1964, 1968, 1972, 1973, 1976, 1977, 1980,
                   1981, 1984, 1985, 1988, 1989, 1992, 1993, 1996, 1997, 2000, 2001, 2004,
                   2005]}),
    7: (6, 6, {7: [1927, 1931],
               5: [1972, 1976, 1980, 1984, 1988, 1992, 1996, 2000, 2004]}),
    8: (7, 7, {8: [1925, 1926, 1927, 1930, 1931, 1934, 1935, 1938, 1939, 1942, 1943, 1946,
                   1947, 1950, 1951, 1954, 1955, 1959, 1963, 1967, 1971, 1975, 1979, 1983,
                   1987]}),
    9: (8, 8, {7: [1948, 1952, 1956, 1960, 1964, 1968, 1972, 1976, 1977, 1980, 1981, 1984,
                   1985, 1988, 1989, 1992, 1993, 1996, 1997, 2000, 2001, 2004, 2005]}),
    10: (9, 8, {9: [1927],
                7: [1960, 1964, 1968, 1972, 1976, 1980, 1984, 1988, 1992, 1993, 1996, 1997,
                    2000, 2001, 2004, 2005]}),
    11: (10, 8, {9: [1925, 1926, 1927, 1929, 1930, 1931, 1933, 1934, 1935, 1937, 1938, 1939,
                     1941, 1942, 1943, 1946, 1947, 1950, 1951, 1954, 1955, 1958, 1959, 1962,
                     1963, 1967, 1970, 1971, 1974, 1975, 1979, 1983, 1987, 1991, 1995, 1999,
                     2003, 2007]}),
    12: (11, 7, {8: [1924, 1925, 1926, 1927, 1929, 1930, 1931, 1933, 1934, 1935, 1937, 1938,
                     1939, 1941, 1942, 1943, 1945, 1946, 1947, 1949, 1950, 1951, 1953, 1954,
                     1955, 1957, 1958, 1959, 1962, 1963, 1966, 1967, 1970, 1971, 1974, 1975,
                     1978, 1979, 1982, 1983, 1986, 1987, 1990, 1991, 1995, 1997, 1999, 2003,
                     2007]}),
    1: (12, 7, {8: [1926, 1927, 1930, 1931, 1933, 1934, 1935, 1938, 1939, 1942, 1943, 1946,
                    1947, 1950, 1951, 1955, 1959, 1963, 1967, 1971, 1975, 1979, 1983]}),
}

# Where two months meet on a day that the table leaves to neither, the month
# whose solar term falls on that day (Beijing time).
OPEN_DATES = {D(y, 1, 5): 2 for y in (1949, 1953, 1957, 1961, 1965, 1969, 1973, 1977, 1981,
                                       1986, 1990, 1994, 1998, 2002, 2006)}
OPEN_DATES.update({D(1933, 1, 6): 2, D(1933, 8, 7): 8, D(1968, 6, 5): 7, D(1997, 11, 7): 12})

# The October and November rows name "all other years" in full as well.
_OCT_8 = [1924, 1928, 1932, 1936, 1940, 1944, 1945, 1948, 1949, 1952, 1953, 1956, 1957, 1960,
          1961, 1964, 1965, 1966, 1968, 1969, 1972, 1973, 1976, 1977, 1978, 1980, 1981, 1982,
          1984, 1985, 1986, 1988, 1989, 1990, 1992, 1993, 1994, 1996, 1997, 1998, 2000, 2001,
          2002, 2004, 2005, 2006]
_NOV_7 = [1928, 1932, 1936, 1940, 1944, 1948, 1952, 1956, 1960, 1961, 1964, 1965, 1968, 1969,
          1972, 1973, 1976, 1977, 1980, 1981, 1984, 1985, 1988, 1989, 1992, 1993, 1994, 1996,
          1998, 2000, 2001, 2002, 2004, 2005, 2006]


@functools.lru_cache(maxsize=None)
def month_start(month, y):
    calendar_month, usual, others = MONTH_STARTS[month]
    for day, years in others.items():
        if y in years:
            return D(y, calendar_month, day)
    return D(y, calendar_month, usual)


for _y in range(1924, 2008):
    assert month_start(3, _y) == spring(_y), _y
    assert (month_start(11, _y).day == 8) == (_y in _OCT_8), _y
    assert (month_start(12, _y).day == 7) == (_y in _NOV_7), _y


@functools.lru_cache(maxsize=None)
def solar_month(d):
    if d in OPEN_DATES:
        return OPEN_DATES[d]
    # Months in the order of their first days within the year; before the
    # first of them, the Rat month that began the December before.
    month = 1
    for m in (2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1):
        if month_start(m, d.year) <= d:
            month = m
    return month


# ---------------------------------------------------------------- pillars

def month_stem(solar_year_index, month):
    first = {4: 3, 9: 3, 5: 5, 0: 5, 6: 7, 1: 7, 7: 9, 2: 9, 8: 1, 3: 1}[solar_year_index % 10]
    k = month - 3 if month >= 3 else month + 9
    return (first - 1 + k) % 10 + 1


EPOCH = D(1924, 1, 1)


def day_pillar(d):
    n = (d - EPOCH).days
    return (n + 5) % 10 + 1, (n + 3) % 12 + 1


def hour_stem(day_stem, hour):
    first = {1: 1, 6: 1, 2: 3, 7: 3, 3: 5, 8: 5, 4: 7, 9: 7, 5: 9, 10: 9}[day_stem]
    return (first - 1 + hour - 1) % 10 + 1


# ---------------------------------------------------------------- readings

# m = SolarYear mod 9 -> Gua number, for men and for women
GUA_MEN = [1, 9, 8, 7, 6, 2, 4, 3, 2]
GUA_WOMEN = [8, 6, 7, 8, 9, 1, 2, 3, 4]
GUA = {
    1: ("1 (Вода)", "Кань (Вода)", "T_KAN", "GUA_1"),
    2: ("2 (Земля)", "Кунь (Земля)", "T_KUN", "GUA_2"),
    3: ("3 (Дерево)", "Чжэнь (Гром)", "T_ZHEN", "GUA_3"),
    4: ("4 (Дерево)", "Сюнь (Ветер)", "T_XUN", "GUA_4"),
    6: ("6 (Металл)", "Цянь (Небо)", "T_QIAN", "GUA_6"),
    7: ("7 (Металл)", "Дуй (Озеро)", "T_DUI", "GUA_7"),
    8: ("8 (Земля)", "Гэнь (Гора)", "T_GEN", "GUA_8"),
    9: ("9 (Огонь)", "Ли (Огонь)", "T_LI", "GUA_9"),
}
for _s in range(23, 108):  # the table against its rule
    _r = (_s - 1) % 9 + 1
    assert GUA_MEN[_s % 9] == (2 if 10 - _r == 5 else 10 - _r)
    assert GUA_WOMEN[_s % 9] == (8 if (_r + 4) % 9 + 1 == 5 else (_r + 4) % 9 + 1)

STAGES = {
    WATER: {"в стадии процветания": (12, 1, 2), "в стадии ослабления": (3, 4, 5),
            "в стадии гибели": (6, 7, 8), "в стадии зарождения": (9, 10, 11)},
    WOOD: {"в стадии процветания": (3, 4, 5), "в стадии ослабления": (6, 7, 8),
           "в стадии гибели": (9, 10, 11), "в стадии зарождения": (12, 1, 2)},
    FIRE: {"в стадии процветания": (6, 7, 8), "в стадии ослабления": (9, 10, 11),
           "в стадии гибели": (12, 1, 2), "в стадии зарождения": (3, 4, 5)},
    EARTH: {"в стадии процветания": (2, 5, 8, 11), "в стадии ослабления": (3, 6, 9, 12),
            "в стадии зарождения": (1, 4, 7, 10)},
    METAL: {"в стадии процветания": (9, 10, 11), "в стадии ослабления": (12, 1, 2),
            "в стадии гибели": (3, 4, 5), "в стадии зарождения": (6, 7, 8)},
}

RELATIONS = {
    WATER: ("Усиление: МЕТАЛЛ", "Творчество: ДЕРЕВО", "Богатство: ОГОНЬ", "Авторитет: ЗЕМЛЯ",
            "Окружающие: ВОДА"),
    WOOD: ("Усиление: ВОДА", "Творчество: ОГОНЬ", "Богатство: ЗЕМЛЯ", "Авторитет: МЕТАЛЛ",
           "Окружающие: ДЕРЕВО"),
    FIRE: ("Усиление: ДЕРЕВО", "Творчество: ЗЕМЛЯ", "Богатство: МЕТАЛЛ", "Авторитет: ВОДА",
           "Окружающие: ОГОНЬ"),
    EARTH: ("Усиление: ОГОНЬ", "Творчество: МЕТАЛЛ", "Богатство: ВОДА", "Авторитет: ДЕРЕВО",
            "Окружающие: ЗЕМЛЯ"),
    METAL: ("Усиление: ЗЕМЛЯ", "Творчество: ВОДА", "Богатство: ДЕРЕВО", "Авторитет: ОГОНЬ",
            "Окружающие: МЕТАЛЛ"),
}


def start_age(day, forward):
    if day < 8:
        return 1
    return (37 - day) // 3 if forward else (day - 6) // 3


# ---------------------------------------------------------------- the chart

DATE_ERROR = "Invalid argument to date encode."


def chart(day, month, year, hour, sex):
    """The JSON object korvilen-chart writes for one input, as a dict in the
    order in which the window's widgets are first written."""
    try:
        d = D(year, month, day)
    except ValueError:
        return {"in": [day, month, year, hour, sex], "error": DATE_ERROR}
    w = {}

    def text(name, value, color=None):
        w[name] = {"text": value} if color is None else {"text": value, "color": color}

    def picture(name, value):
        w[name] = {"picture": value}

    line, color = lunar_line(lunar_year(d))
    text("Label_YLunarAnimal", line, color)

    sy = solar_year(d)
    s_index = sy - 1900
    year_gan, year_zhi = year_pillar(sy)
    text("Label_YSolarGan", stem_label(year_gan))
    text("Label_YSolarZhi", branch_label(year_zhi))
    picture("Image_YSolarGan", stem_picture(year_gan))
    picture("Image_YSolarZhi", branch_picture(year_zhi))
    line, color = solar_line(sy)
    text("Label_YSolarAnimal", line, color)

    m = solar_month(d)
    m_gan = month_stem(s_index, m)
    text("Label_Mgan", stem_label(m_gan))
    picture("Image_Mgan", stem_picture(m_gan))
    text("Label_Mzhi", branch_label(m))
    picture("Image_Mzhi", branch_picture(m))

    gua = (GUA_MEN if sex == 1 else GUA_WOMEN)[s_index % 9]
    gua_text, trigram, trigram_picture, directions = GUA[gua]
    text("Label_Gua", gua_text)
    text("Label_Bagua", trigram)
    picture("Image_Bagua", trigram_picture)
    picture("Image1", directions)

    d_gan, d_zhi = day_pillar(d)
    h_gan = hour_stem(d_gan, hour)
    stems = [year_gan, m_gan, d_gan, h_gan]
    branches = [year_zhi, m, d_zhi, hour]
    counts = [0] * 5
    for g in stems:
        counts[stem_element(g)] += 1
    for z in branches:
        counts[BRANCH_ELEMENTS[z - 1]] += 1
    for element in (METAL, WATER, EARTH, FIRE, WOOD):
        key = {METAL: "Metal", WATER: "Water", EARTH: "Earth", FIRE: "Fire", WOOD: "Wood"}[element]
        text(f"Label_{key}Fr", f"{counts[element]}/8 — {ELEMENTS[element][0]}")
    yin = sum(1 for n in stems + branches if n % 2 == 0)
    text("Label_YinFr", f"{yin}/8 — Инь")
    text("Label_YangFr", f"{8 - yin}/8 — Ян")

    personal = stem_element(d_gan)
    color = ELEMENTS[personal][2]
    text("Label_Element", ELEMENTS[personal][1], color)
    stage = next(t for t, months in STAGES[personal].items() if m in months)
    text("Label_Elstad", stage, color)
    for i, relation in enumerate(RELATIONS[personal], 1):
        text(f"Label_E{i}", relation)

    forward = (sex == 1) == (year_gan % 2 == 1)
    step = 1 if forward else -1
    for n in range(1, 7):
        text(f"Label_Tgan{n}", stem_label((m_gan - 1 + step * n) % 10 + 1))
    for n in range(1, 7):
        text(f"Label_Tzhi{n}", branch_label((m - 1 + step * n) % 12 + 1))
    age = start_age(day, forward)
    for n in range(1, 7):
        text(f"Label_Age{n}", str(age + 10 * (n - 1)))

    text("Label_DayGan", stem_label(d_gan))
    picture("Image_Dgan", stem_picture(d_gan))
    text("Label_DayZhi", branch_label(d_zhi))
    picture("Image_Dzhi", branch_picture(d_zhi))
    text("Label_HourGan", stem_label(h_gan))
    picture("Image_Hgan", stem_picture(h_gan))
    text("Label_HourZhi", branch_label(hour))
    picture("Image_Hzhi", branch_picture(hour))

    return {"in": [day, month, year, hour, sex], "widgets": w,
            "element_button": ELEMENT_BUTTONS[personal]}


def dumps(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


# ---------------------------------------------------------------- self-test

# Stem and branch of 1 January, by year, as the day tables give them.
JANUARY_STEM = {
    1: [1942, 1944, 1961, 1963, 1982, 1984, 2001, 2003],
    2: [1925, 1927, 1946, 1948, 1965, 1967, 1986, 1988, 2005, 2007],
    3: [1929, 1931, 1950, 1952, 1969, 1971, 1990, 1992],
    4: [1933, 1935, 1954, 1956, 1973, 1975, 1994, 1996],
    5: [1937, 1939, 1958, 1960, 1977, 1979, 1998, 2000],
    6: [1924, 1941, 1943, 1962, 1964, 1981, 1983, 2002, 2004],
    7: [1926, 1928, 1945, 1947, 1966, 1968, 1985, 1987, 2006],
    8: [1930, 1932, 1949, 1951, 1970, 1972, 1989, 1991],
    9: [1934, 1936, 1953, 1955, 1974, 1976, 1993, 1995],
    10: [1938, 1940, 1957, 1959, 1978, 1980, 1997, 1999],
}
JANUARY_BRANCH = {
    1: [1928, 1937, 1944, 1953, 1960, 1969, 1976, 1985, 1992, 2001],
    2: [1935, 1951, 1967, 1983, 1999],
    3: [1926, 1942, 1958, 1974, 1990, 2006],
    4: [1924, 1933, 1940, 1949, 1956, 1965, 1972, 1981, 1988, 1997, 2004],
    5: [1931, 1947, 1963, 1979, 1995],
    6: [1938, 1954, 1970, 1986, 2002],
    7: [1929, 1936, 1945, 1952, 1961, 1968, 1977, 1984, 1993, 2000],
    8: [1927, 1943, 1959, 1975, 1991, 2007],
    9: [1934, 1950, 1966, 1982, 1998],
    10: [1925, 1932, 1941, 1948, 1957, 1964, 1973, 1980, 1989, 1996, 2005],
    11: [1939, 1955, 1971, 1987, 2003],
    12: [1930, 1946, 1962, 1978, 1994],
}
# Month offsets: stem (common, leap), branch (common, leap), January..December.
STEM_OFFSETS = [(-1, -1), (0, 0), (-2, -1), (-1, 0), (-1, 0), (0, 1), (0, 1), (1, 2), (2, 3),
                (2, 3), (3, 4), (3, 4)]
BRANCH_OFFSETS = [(-1, -1), (6, 6), (10, 11), (5, 6), (-1, 0), (6, 7), (0, 1), (7, 8), (2, 3),
                  (8, 9), (3, 4), (9, 10)]


def selftest():
    """The model against the worked examples of the chart rules, and the
    day tables against the cycle of days. Returns the failures."""
    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: got {got!r}, expected {expected!r}")

    # The day tables give the same pillar as counting days, on every date.
    for y in range(1924, 2008):
        b = next(g for g, ys in JANUARY_STEM.items() if y in ys)
        z = next(g for g, ys in JANUARY_BRANCH.items() if y in ys)
        check(f"1 January {y}", day_pillar(D(y, 1, 1)), (b, z))
        leap = 1 if y % 4 == 0 else 0
        d = D(y, 1, 1)
        while d.year == y:
            r = (b + d.day + STEM_OFFSETS[d.month - 1][leap]) % 10
            q = (z + d.day + BRANCH_OFFSETS[d.month - 1][leap]) % 12
            if day_pillar(d) != (r or 10, q or 12):
                check(f"day pillar {d}", day_pillar(d), (r or 10, q or 12))
            d += datetime.timedelta(days=1)

    def widgets(d, m, y, h=1, s=1):
        return chart(d, m, y, h, s)["widgets"]

    def text(d, m, y, name, h=1, s=1):
        return widgets(d, m, y, h, s)[name].get("text")

    lunar = [
        ((1, 1, 1924), "Год Черной (Вода) Свиньи (16.02.1923—4.02.1924)", "clBlack"),
        ((4, 2, 1924), "Год Черной (Вода) Свиньи (16.02.1923—4.02.1924)", "clBlack"),
        ((5, 2, 1924), "Год Зеленой (Дерево) Крысы (5.02.1924—24.01.1925)", "clGreen"),
        ((24, 1, 1925), "Год Зеленой (Дерево) Крысы (5.02.1924—24.01.1925)", "clGreen"),
        ((25, 1, 1925), "Год Зеленого (Дерево) Быка (25.01.1925—12.02.1926)", "clGreen"),
        ((1, 2, 1930), "Год Белой (Металл) Лошади (30.01.1930—16.02.1931)", "clWhite"),
        ((16, 1, 1972), "Год Белой (Металл) Свиньи (27.01.1971—14.02.1972)", "clWhite"),
        ((15, 2, 1972), "Год Черной (Вода) Крысы (15.02.1972—2.02.1973)", "clBlack"),
        ((2, 2, 1973), "Год Черной (Вода) Крысы (15.02.1972—2.02.1973)", "clBlack"),
        ((3, 2, 1973), "Год Черного (Вода) Быка (3.02.1973—22.01.1974)", "clBlack"),
        ((6, 2, 1978), "Год Красной (Огонь) Змеи (18.02.1977—6.02.1978)", "clRed"),
        ((7, 2, 1978), "Год Желтой (Земля) Лошади (7.02.1978—27.01.1979)", "clMaroon"),
        ((1, 1, 2000), "Год Желтого (Земля) Зайца (16.02.1999—4.02.2000)", "clMaroon"),
        ((31, 12, 2007), "Год Красной (Огонь) Свиньи (18.02.2007—6.02.2008)", "clRed"),
    ]
    for (d, m, y), line, color in lunar:
        check(f"lunar line {d}.{m}.{y}", widgets(d, m, y)["Label_YLunarAnimal"],
              {"text": line, "color": color})

    solar = [
        ((1, 1, 1924), "Гуй (10) - ИВ", "Хай (12) - ИВ", "Год Черной (Вода) Свиньи (5.02.1923—4.02.1924)", "clBlack"),
        ((5, 2, 1924), "Цзя (1) - ЯД", "Цзы (1) - ЯВ", "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)", "clGreen"),
        ((3, 2, 1925), "Цзя (1) - ЯД", "Цзы (1) - ЯВ", "Год Зеленой (Дерево) Крысы (5.02.1924—3.02.1925)", "clGreen"),
        ((5, 2, 1940), "Гэн (7) - ЯМ", "Чэнь (5) - ЯЗ", "Год Белого (Металл) Дракона (5.02.1940—3.02.1941)", "clWhite"),
        ((4, 2, 1948), "Дин (4) - ИО", "Хай (12) - ИВ", "Год Красной (Огонь) Свиньи (4.02.1947—4.02.1948)", "clRed"),
        ((5, 2, 1948), "У (5) - ЯЗ", "Цзы (1) - ЯВ", "Год Желтой (Земля) Крысы (5.02.1948—3.02.1949)", "clMaroon"),
        ((4, 2, 1966), "Бин (3) - ЯО", "У (7) - ЯО", "Год Красной (Огонь) Лошади (4.02.1966—3.02.1967)", "clRed"),
        ((4, 2, 1967), "Дин (4) - ИО", "Вэй (8) - ИЗ", "Год Красного (Огонь) Барана (4.02.1967—4.02.1968)", "clRed"),
        ((4, 2, 1973), "Гуй (10) - ИВ", "Чоу (2) - ИЗ", "Год Черного (Вода) Быка (4.02.1973—3.02.1974)", "clBlack"),
        ((4, 2, 1999), "Цзи (6) - ИЗ", "Мао (4) - ИД", "Год Желтого (Земля) Зайца (4.02.1999—3.02.2000)", "clMaroon"),
        ((4, 2, 2004), "Цзя (1) - ЯД", "Шэнь (9) - ЯМ", "Год Зеленой (Дерево) Обезьяны (4.02.2004—3.02.2005)", "clGreen"),
        ((31, 12, 2007), "Дин (4) - ИО", "Хай (12) - ИВ", "Год Красной (Огонь) Свиньи (4.02.2007—3.02.2008)", "clRed"),
    ]
    for (d, m, y), gan, zhi, line, color in solar:
        w = widgets(d, m, y)
        check(f"solar year {d}.{m}.{y}",
              (w["Label_YSolarGan"]["text"], w["Label_YSolarZhi"]["text"], w["Label_YSolarAnimal"]),
              (gan, zhi, {"text": line, "color": color}))

    months = [
        ((1, 1, 1924), 1), ((5, 1, 1924), 1), ((6, 1, 1924), 2), ((4, 2, 1924), 2), ((5, 2, 1924), 3),
        ((3, 2, 1926), 2), ((4, 2, 1926), 3), ((3, 2, 1984), 2), ((4, 2, 1984), 3),
        ((4, 1, 1948), 1), ((5, 1, 1948), 2), ((4, 2, 1948), 2), ((5, 2, 1948), 3),
        ((4, 3, 1976), 3), ((5, 3, 1976), 4), ((3, 4, 1976), 4), ((4, 4, 1976), 5),
        ((5, 1, 1933), 1), ((7, 1, 1933), 2), ((7, 7, 1951), 7), ((8, 7, 1951), 8),
        ((6, 7, 1953), 7), ((7, 7, 1953), 8), ((7, 8, 1953), 8), ((8, 8, 1953), 9),
        ((7, 10, 1966), 10), ((8, 10, 1966), 11), ((7, 11, 1966), 11), ((8, 11, 1966), 12),
        ((6, 12, 2007), 12), ((7, 12, 2007), 1), ((31, 12, 2007), 1),
        ((7, 12, 1926), 12), ((8, 12, 1926), 1),
        # the open dates, as decided
        ((4, 1, 1949), 1), ((5, 1, 1949), 2), ((6, 1, 1949), 2), ((5, 1, 2006), 2),
        ((5, 1, 1933), 1), ((6, 1, 1933), 2), ((6, 8, 1933), 8), ((7, 8, 1933), 8), ((8, 8, 1933), 9),
        ((4, 6, 1968), 6), ((5, 6, 1968), 7), ((6, 11, 1997), 11), ((7, 11, 1997), 12),
    ]
    for (d, m, y), month in months:
        check(f"solar month {d}.{m}.{y}", solar_month(D(y, m, d)), month)

    month_pillars = [
        ((1, 1, 1924), "Цзя (1) - ЯД", "Цзы (1) - ЯВ"), ((4, 2, 1924), "И (2) - ИД", "Чоу (2) - ИЗ"),
        ((5, 2, 1924), "Бин (3) - ЯО", "Инь (3) - ЯД"), ((10, 10, 1966), "У (5) - ЯЗ", "Сюй (11) - ЯЗ"),
        ((15, 1, 2007), "Синь (8) - ИМ", "Чоу (2) - ИЗ"), ((31, 12, 2007), "Жэнь (9) - ЯВ", "Цзы (1) - ЯВ"),
    ]
    for (d, m, y), gan, zhi in month_pillars:
        w = widgets(d, m, y)
        check(f"month pillar {d}.{m}.{y}", (w["Label_Mgan"]["text"], w["Label_Mzhi"]["text"]), (gan, zhi))

    days = [
        ((1, 1, 1924), (6, 4)), ((5, 1, 1924), (10, 8)), ((9, 1, 1924), (4, 12)),
        ((29, 2, 1924), (5, 3)), ((1, 3, 1924), (6, 4)), ((1, 1, 1925), (2, 10)),
        ((1, 3, 1925), (1, 9)), ((29, 2, 2000), (4, 6)), ((1, 3, 2000), (5, 7)),
        ((31, 12, 2007), (6, 12)),
    ]
    for (d, m, y), pillar in days:
        check(f"day pillar {d}.{m}.{y}", day_pillar(D(y, m, d)), pillar)

    hours = [((1, 1, 1924, 1), "Цзя (1) - ЯД"), ((1, 1, 1924, 12), "И (2) - ИД"),
             ((5, 1, 1924, 1), "Жэнь (9) - ЯВ"), ((5, 1, 1924, 2), "Гуй (10) - ИВ"),
             ((5, 1, 1924, 3), "Цзя (1) - ЯД"), ((2, 1, 1924, 11), "Бин (3) - ЯО")]
    for (d, m, y, h), gan in hours:
        check(f"hour stem {d}.{m}.{y} hour {h}", text(d, m, y, "Label_HourGan", h), gan)

    guas = [((3, 2, 1927, 1), "2 (Земля)"), ((5, 2, 1927, 1), "1 (Вода)"),
            ((1, 6, 1929, 1), "8 (Земля)"), ((1, 6, 1929, 2), "7 (Металл)"),
            ((1, 6, 2000, 1), "9 (Огонь)"), ((1, 6, 2000, 2), "6 (Металл)"),
            ((1, 1, 2007, 1), "3 (Дерево)"), ((1, 1, 2007, 2), "3 (Дерево)"),
            ((31, 12, 2007, 1), "2 (Земля)"), ((31, 12, 2007, 2), "4 (Дерево)")]
    for (d, m, y, s), gua in guas:
        check(f"Gua {d}.{m}.{y} sex {s}", text(d, m, y, "Label_Gua", 1, s), gua)

    for day in range(1, 32):
        forward = 1 if day < 8 else (37 - day) // 3
        backward = 1 if day < 8 else (day - 6) // 3
        check(f"start ages day {day}", (start_age(day, True), start_age(day, False)), (forward, backward))
    check("start age backward day 8", start_age(8, False), 0)
    check("start ages days 30, 31", [start_age(30, True), start_age(31, False)], [2, 8])

    # A woman of a yin year runs forward, a man of a yin year backward.
    w = widgets(15, 6, 1925, 1, 2)  # solar year 1925: stem 2
    check("luck pillars forward", [w[f"Label_Age{n}"]["text"] for n in range(1, 7)],
          [str(start_age(15, True) + 10 * k) for k in range(6)])
    w = widgets(15, 6, 1925, 1, 1)
    check("luck pillars backward", [w[f"Label_Age{n}"]["text"] for n in range(1, 7)],
          [str(start_age(15, False) + 10 * k) for k in range(6)])

    check("impossible date", chart(29, 2, 1925, 1, 1),
          {"in": [29, 2, 1925, 1, 1], "error": "Invalid argument to date encode."})
    check("widgets written", len(widgets(1, 1, 1924)), 54)
    return failures


# ---------------------------------------------------------------- the sweep

def all_inputs(years=range(1924, 2008)):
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
        elif expected.get(key) != actual.get(key):
            out.append(f"  {key}: expected {dumps(expected.get(key))}, got {dumps(actual.get(key))}")
    return out


def sweep_years(job):
    """Runs the inputs of some years through korvilen-chart --batch and
    compares each output line with the model. Returns the counts and the
    reports of the first differences."""
    chart_path, years, show = job
    report = []
    checked = mismatched = 0
    with tempfile.TemporaryFile() as feed:
        feed.write("".join(f"{d} {m} {y} {h} {s}\n" for d, m, y, h, s in all_inputs(years)).encode())
        feed.seek(0)
        proc = subprocess.Popen([chart_path, "--batch"], stdin=feed, stdout=subprocess.PIPE)
        inputs = all_inputs(years)
        for raw in proc.stdout:
            got = raw.decode("utf-8", "replace").rstrip("\n")
            item = next(inputs, None)
            if item is None:
                mismatched += 1
                report.append(f"more output lines than input lines: {got[:200]}")
                break
            checked += 1
            expected = chart(*item)
            if dumps(expected) == got:
                continue
            mismatched += 1
            if mismatched > show:
                continue
            report.append(" ".join(map(str, item)) + ":")
            try:
                actual = json.loads(got)
            except ValueError as e:
                report.append(f"  not JSON ({e}): {got[:200]}")
                continue
            lines = differences(expected, actual)
            report.extend(lines if lines else ["  same fields, different form: " + got[:200]])
        proc.stdout.close()
        status = proc.wait()
    missing = sum(1 for _ in inputs)
    return checked, mismatched, missing, status, report


def sweep(chart_path, show, jobs):
    years = list(range(1924, 2008))
    slices = [(chart_path, years[i::jobs], show) for i in range(jobs)]
    if jobs == 1:
        results = [sweep_years(slices[0])]
    else:
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(sweep_years, slices)
    checked = sum(r[0] for r in results)
    mismatched = sum(r[1] for r in results)
    missing = sum(r[2] for r in results)
    statuses = sorted({r[3] for r in results})
    shown = 0
    for r in results:
        for line in r[4]:
            if line[0] != " ":
                shown += 1
            if shown > show:
                break
            print(line)
    print(f"checked {checked} charts: {checked - mismatched} agree, {mismatched} differ,"
          f" {missing} missing; korvilen-chart exit status {statuses}")
    return mismatched == 0 and missing == 0 and statuses == [0] and checked == 749952


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    one = sub.add_parser("chart", help="the model's JSON line for one chart")
    for name in ("day", "month", "year", "hour", "sex"):
        one.add_argument(name, type=int)
    every = sub.add_parser("sweep", help="compare korvilen-chart --batch on every input")
    every.add_argument("--chart", required=True, help="path of korvilen-chart")
    every.add_argument("--show", type=int, default=20, help="differences to show in full")
    every.add_argument("--jobs", type=int, default=2, help="korvilen-chart processes to run")
    sub.add_parser("selftest", help="the model against the worked examples")
    args = parser.parse_args()
    if args.command == "selftest":
        failures = selftest()
        print("\n".join(failures) if failures else "model self-test passed")
        return 1 if failures else 0
    if args.command == "chart":
        print(dumps(chart(args.day, args.month, args.year, args.hour, args.sex)))
        return 0
    return 0 if sweep(args.chart, args.show, max(1, args.jobs)) else 1


if __name__ == "__main__":
    sys.exit(main())
