#!/usr/bin/env python3
"""An independent model of the Korvilen chart.

The model is written straight from the chart rules, table by table, in the
plainest form: dates are datetime.date, the day pillar counts days from
1 January 1924, every text is built from its words. It shares no code or table
with the C++ core, so the two can only agree by both being right.
model_sweep.py holds korvilen-chart against it on every input, and
model_selftest.py holds it against worked examples.

  model.py chart [--extended] DAY MONTH YEAR HOUR SEX
                                             the model's JSON line for one chart

Python 3 standard library only.
"""

import argparse
import functools
import json
import sys
from collections import namedtuple
from datetime import date, timedelta

# The functools.lru_cache marks below are for the sweep, which asks the same
# questions hundreds of thousands of times; every function they mark is pure.

# ---------------------------------------------------------------- catalogue

WOOD, FIRE, EARTH, METAL, WATER = range(5)

Element = namedtuple("Element", [
    "word",        # as in year lines, balance counts and Gua texts
    "caps",        # as the personal element reading writes it
    "colour",      # font colour of the element's texts
    "feminine",    # colour adjective for an animal of feminine gender
    "masculine",   # ... and of masculine gender
    "letter",      # second letter of a stem or branch code
    "key",         # the element in widget names: Label_WoodFr, Button_Wood
])
ELEMENTS = [
    Element("Дерево", "ДЕРЕВО", "clGreen", "Зеленой", "Зеленого", "Д", "Wood"),
    Element("Огонь", "ОГОНЬ", "clRed", "Красной", "Красного", "О", "Fire"),
    Element("Земля", "ЗЕМЛЯ", "clMaroon", "Желтой", "Желтого", "З", "Earth"),
    Element("Металл", "МЕТАЛЛ", "clWhite", "Белой", "Белого", "М", "Metal"),
    Element("Вода", "ВОДА", "clBlack", "Черной", "Черного", "В", "Water"),
]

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


def branch_element(z):
    return BRANCH_ELEMENTS[z - 1]


def polarity_letter(n):
    """Odd stems and branches are yang, even ones yin."""
    return "Я" if n % 2 == 1 else "И"


@functools.lru_cache(maxsize=None)
def stem_label(g):
    return f"{STEM_NAMES[g - 1]} ({g}) - {polarity_letter(g)}{ELEMENTS[stem_element(g)].letter}"


@functools.lru_cache(maxsize=None)
def branch_label(z):
    return f"{BRANCH_NAMES[z - 1]} ({z}) - {polarity_letter(z)}{ELEMENTS[branch_element(z)].letter}"


def stem_picture(g):
    return f"GAN_{g:02d}"


def branch_picture(z):
    return f"ZHI_{z:02d}"


def year_pillar(gregorian_year):
    return (gregorian_year - 4) % 10 + 1, (gregorian_year - 4) % 12 + 1


def show_date(d):
    return f"{d.day}.{d.month:02d}.{d.year}"


def year_line(gregorian_year, first, last):
    """The line of text for a lunar or solar year from first to last, and its colour."""
    g, z = year_pillar(gregorian_year)
    element = ELEMENTS[stem_element(g)]
    animal, feminine = ANIMALS[z - 1]
    if gregorian_year == 1999:  # both year tables call the 1999 animal the hare, not the rabbit
        animal, feminine = "Зайца", False
    adjective = element.feminine if feminine else element.masculine
    text = f"Год {adjective} ({element.word}) {animal} ({show_date(first)}—{show_date(last)})"
    return text, element.colour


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
    return date(y, int(month), int(day))


def lunar_year(d):
    """The Gregorian year in which the lunar year holding d began."""
    return d.year if d >= new_year(d.year) else d.year - 1


@functools.lru_cache(maxsize=None)
def lunar_line(y):
    return year_line(y, new_year(y), new_year(y + 1) - timedelta(days=1))


# ---------------------------------------------------------------- solar year

def spring_day(y):
    """Day of February on which the solar year y begins."""
    if 1923 <= y <= 1946:
        return 5 if y % 4 in (0, 3) else 4
    if 1947 <= y <= 1983:
        return 5 if y % 4 == 0 else 4
    return 4


def spring(y):
    return date(y, 2, spring_day(y))


def solar_year(d):
    """The Gregorian year in which the solar year holding d began."""
    return d.year if d >= spring(d.year) else d.year - 1


def year_index(gregorian_year):
    """The year as the rules number it, 23..107."""
    return gregorian_year - 1900


@functools.lru_cache(maxsize=None)
def solar_line(y):
    return year_line(y, spring(y), spring(y + 1) - timedelta(days=1))


# ---------------------------------------------------------------- solar month

# Months are numbered by their branches: 3 (Tiger) begins the solar year,
# 1 (Rat) begins in December.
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
OPEN_DATES = {date(y, 1, 5): 2 for y in (1949, 1953, 1957, 1961, 1965, 1969, 1973, 1977, 1981,
                                          1986, 1990, 1994, 1998, 2002, 2006)}
OPEN_DATES.update({date(1933, 1, 6): 2, date(1933, 8, 7): 8, date(1968, 6, 5): 7,
                   date(1997, 11, 7): 12})


@functools.lru_cache(maxsize=None)
def month_start(month, y):
    """The first day of the given month that begins in the Gregorian year y."""
    calendar_month, usual, others = MONTH_STARTS[month]
    for day, years in others.items():
        if y in years:
            return date(y, calendar_month, day)
    return date(y, calendar_month, usual)


@functools.lru_cache(maxsize=None)
def solar_month(d):
    """The solar month holding d, by its branch."""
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

Pillar = namedtuple("Pillar", "stem branch")
Pillars = namedtuple("Pillars", "year month day hour")


def month_stem(index, month):
    """The month's stem in the solar year of the given year index."""
    # stem of the Tiger month, by the last digit of the year index
    first = {4: 3, 9: 3, 5: 5, 0: 5, 6: 7, 1: 7, 7: 9, 2: 9, 8: 1, 3: 1}[index % 10]
    k = month - 3 if month >= 3 else month + 9  # months since the Tiger month
    return (first - 1 + k) % 10 + 1


EPOCH = date(1924, 1, 1)  # stem 6, branch 4


def day_pillar(d):
    n = (d - EPOCH).days
    return (n + 5) % 10 + 1, (n + 3) % 12 + 1


def hour_stem(day_stem, hour):
    """The stem of the hour whose branch is hour, on a day of the given stem."""
    # stem of the Rat hour, by the day stem
    first = {1: 1, 6: 1, 2: 3, 7: 3, 3: 5, 8: 5, 4: 7, 9: 7, 5: 9, 10: 9}[day_stem]
    return (first - 1 + hour - 1) % 10 + 1


def pillars(d, hour):
    """The four pillars of a birth on d in the given hour (its branch, 1..12)."""
    sy = solar_year(d)
    year = Pillar(*year_pillar(sy))
    m = solar_month(d)
    month = Pillar(month_stem(year_index(sy), m), m)
    day = Pillar(*day_pillar(d))
    return Pillars(year, month, day, Pillar(hour_stem(day.stem, hour), hour))


# ---------------------------------------------------------------- readings

MALE, FEMALE = 1, 2

# year index mod 9 -> Gua number, for men and for women
GUA_MEN = [1, 9, 8, 7, 6, 2, 4, 3, 2]
GUA_WOMEN = [8, 6, 7, 8, 9, 1, 2, 3, 4]
# Gua number: (Gua text, trigram text, trigram picture, directions picture)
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


def gua_number(solar_gregorian_year, sex):
    return (GUA_MEN if sex == MALE else GUA_WOMEN)[year_index(solar_gregorian_year) % 9]


def balance(p):
    """How many of the eight stems and branches are of each element, and how many are yin."""
    counts = [0] * 5
    for pillar in p:
        counts[stem_element(pillar.stem)] += 1
        counts[branch_element(pillar.branch)] += 1
    yin = sum(1 for pillar in p for n in pillar if n % 2 == 0)
    return counts, yin


# the personal element's stage, by the solar month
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


def stage(element, month):
    return next(text for text, months in STAGES[element].items() if month in months)


# the personal element's five relations to the elements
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


def luck_runs_forward(year_stem, sex):
    """A man of a yang year and a woman of a yin year run forward."""
    return (sex == MALE) == (year_stem % 2 == 1)


def luck_pillars(month_pillar, forward):
    """The six luck pillars, stepping from the month pillar."""
    step = 1 if forward else -1
    return [Pillar((month_pillar.stem - 1 + step * n) % 10 + 1,
                   (month_pillar.branch - 1 + step * n) % 12 + 1) for n in range(1, 7)]


def start_age(day, forward):
    """The age at which the first luck pillar begins, from the day of the month of birth."""
    if day < 8:
        return 1
    return (37 - day) // 3 if forward else (day - 6) // 3


# ---------------------------------------------------------------- the detailed chart

STEM_CHARS = "甲乙丙丁戊己庚辛壬癸"
BRANCH_CHARS = "子丑寅卯辰巳午未申酉戌亥"

# What each branch hides, the main qi first.
HIDDEN = {"子": "癸", "丑": "己癸辛", "寅": "甲丙戊", "卯": "乙", "辰": "戊乙癸", "巳": "丙庚戊",
          "午": "丁己", "未": "己丁乙", "申": "庚壬戊", "酉": "辛", "戌": "戊辛丁", "亥": "壬甲"}

# The ten gods by how the other stem's element stands to the day stem's: the
# same, produced by it, overcome by it, overcoming it, producing it; in each
# pair the first is for a stem of the day stem's own polarity.
GODS = [("比肩", "劫财"), ("食神", "伤官"), ("偏财", "正财"), ("七杀", "正官"), ("偏印", "正印")]
DAY_MASTER = "日主"
GOD_RU = {"比肩": "Друг", "劫财": "Грабитель богатства", "食神": "Бог еды", "伤官": "Ранящий чиновник",
          "偏财": "Непрямое богатство", "正财": "Прямое богатство", "七杀": "Семь убийств",
          "正官": "Прямой чиновник", "偏印": "Непрямая печать", "正印": "Прямая печать",
          "日主": "Хозяин дня"}


def ten_god(day_stem, stem):
    """The god of a stem (1..10) against the day stem."""
    # Along the order wood, fire, earth, metal, water each element produces
    # the next and overcomes the one after it.
    relation = (stem_element(stem) - stem_element(day_stem)) % 5
    return GODS[relation][0 if stem % 2 == day_stem % 2 else 1]


STAGES12 = ["长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"]
STAGE_RU = {"长生": "Рождение", "沐浴": "Омовение", "冠带": "Облачение", "临官": "Вступление в должность",
            "帝旺": "Расцвет", "衰": "Упадок", "病": "Болезнь", "死": "Смерть", "墓": "Могила",
            "绝": "Прекращение", "胎": "Зачатие", "养": "Вскармливание"}
# Where each stem is born (长生); yang stems count on forward from there, yin stems backward.
BORN = {"甲": "亥", "丙": "寅", "戊": "寅", "庚": "巳", "壬": "申",
        "乙": "午", "丁": "酉", "己": "酉", "辛": "子", "癸": "卯"}


def life_stage(day_stem, branch):
    born = BRANCH_CHARS.index(BORN[STEM_CHARS[day_stem - 1]]) + 1
    steps = branch - born if day_stem % 2 == 1 else born - branch
    return STAGES12[steps % 12]


# The sixty pillars in order, two to a nayin.
NAYIN = ["海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土", "白蜡金", "杨柳木",
         "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金", "山下火", "平地木", "壁上土", "金箔金",
         "覆灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"]
NAYIN_RU = {"海中金": "Металл в море", "炉中火": "Огонь в очаге", "大林木": "Дерево большого леса",
            "路旁土": "Земля у дороги", "剑锋金": "Металл острия меча", "山头火": "Огонь на вершине горы",
            "涧下水": "Вода горного ручья", "城头土": "Земля городской стены", "白蜡金": "Металл белого воска",
            "杨柳木": "Дерево ивы", "泉中水": "Вода источника", "屋上土": "Земля на крыше",
            "霹雳火": "Огонь молнии", "松柏木": "Дерево сосны и кипариса", "长流水": "Вода длинной реки",
            "沙中金": "Металл в песке", "山下火": "Огонь у подножия горы", "平地木": "Дерево на равнине",
            "壁上土": "Земля на стене", "金箔金": "Металл золотой фольги", "覆灯火": "Огонь лампы",
            "天河水": "Вода небесной реки", "大驿土": "Земля большой дороги", "钗钏金": "Металл украшений",
            "桑柘木": "Дерево шелковицы", "大溪水": "Вода большого ручья", "沙中土": "Земля в песке",
            "天上火": "Огонь в небе", "石榴木": "Дерево граната", "大海水": "Вода великого моря"}
SIXTY = [(k % 10 + 1, k % 12 + 1) for k in range(60)]


def nayin(stem, branch):
    return NAYIN[SIXTY.index((stem, branch)) // 2]


@functools.lru_cache(maxsize=None)
def pillar_detail(day_stem, stem, branch, is_day):
    """The detailed chart's column for one pillar, as korvilen-chart writes it."""
    god = DAY_MASTER if is_day else ten_god(day_stem, stem)
    hidden = [STEM_CHARS.index(c) + 1 for c in HIDDEN[BRANCH_CHARS[branch - 1]]]
    stage12 = life_stage(day_stem, branch)
    name = nayin(stem, branch)
    return {
        "stem": STEM_CHARS[stem - 1], "branch": BRANCH_CHARS[branch - 1], "stem_god": god,
        "hidden": [{"stem": STEM_CHARS[h - 1], "god": ten_god(day_stem, h),
                    "ru": {"stem": stem_label(h), "god": GOD_RU[ten_god(day_stem, h)]}} for h in hidden],
        "stage": stage12, "nayin": name,
        "ru": {"stem": stem_label(stem), "branch": branch_label(branch), "stem_god": GOD_RU[god],
               "stage": STAGE_RU[stage12], "nayin": NAYIN_RU[name]},
    }


FIRST_DAY, LAST_DAY = date(1924, 1, 1), date(2007, 12, 31)
# One step beyond the range: the solar month that holds 1-5 January 1924 began
# on 8 December 1923, and the one after the month that began on 7 December
# 2007 begins on 6 January 2008.
BEFORE_RANGE, AFTER_RANGE = date(1923, 12, 8), date(2008, 1, 6)


@functools.lru_cache(maxsize=None)
def month_edges(d):
    """The first day of the solar month holding d and the first day of the month after it,
    found by walking day by day to where the solar month changes."""
    first = d
    while first > FIRST_DAY and solar_month(first - timedelta(days=1)) == solar_month(d):
        first -= timedelta(days=1)
    if first == FIRST_DAY:  # its month began in December 1923
        first = BEFORE_RANGE
    after = d + timedelta(days=1)
    while after <= LAST_DAY and solar_month(after) == solar_month(d):
        after += timedelta(days=1)
    if after > LAST_DAY:
        after = AFTER_RANGE
    return first, after


def years_text(n):
    if n % 10 == 1 and n % 100 != 11:
        return f"{n} год"
    if n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14):
        return f"{n} года"
    return f"{n} лет"


def luck_start(d, forward):
    """The luck start counted in days: to the next solar month, or back to the
    first day of this one; three days a year, a day left over four months."""
    first, after = month_edges(d)
    days = (after - d).days if forward else (d - first).days
    years, months = days // 3, days % 3 * 4
    parts = ([years_text(years)] if years or not months else []) + ([f"{months} мес."] if months else [])
    return {"days": days, "years": years, "months": months, "ru": " ".join(parts)}


def detailed(p, d, forward):
    """The "extended" object of korvilen-chart --extended."""
    return {
        "pillars": {
            "hour": pillar_detail(p.day.stem, p.hour.stem, p.hour.branch, False),
            "day": pillar_detail(p.day.stem, p.day.stem, p.day.branch, True),
            "month": pillar_detail(p.day.stem, p.month.stem, p.month.branch, False),
            "year": pillar_detail(p.day.stem, p.year.stem, p.year.branch, False),
        },
        "luck_start": luck_start(d, forward),
    }


# ---------------------------------------------------------------- the chart

DATE_ERROR = "Invalid argument to date encode."


def chart(day, month, year, hour, sex, extended=False):
    """The JSON object korvilen-chart writes for one input, as a dict in the
    order in which the window's widgets are first written; with extended, as
    korvilen-chart --extended writes it."""
    try:
        d = date(year, month, day)
    except ValueError:
        return {"in": [day, month, year, hour, sex], "error": DATE_ERROR}
    w = {}

    def text(name, value, color=None):
        w[name] = {"text": value} if color is None else {"text": value, "color": color}

    def picture(name, value):
        w[name] = {"picture": value}

    p = pillars(d, hour)
    sy = solar_year(d)

    text("Label_YLunarAnimal", *lunar_line(lunar_year(d)))

    text("Label_YSolarGan", stem_label(p.year.stem))
    text("Label_YSolarZhi", branch_label(p.year.branch))
    picture("Image_YSolarGan", stem_picture(p.year.stem))
    picture("Image_YSolarZhi", branch_picture(p.year.branch))
    text("Label_YSolarAnimal", *solar_line(sy))

    text("Label_Mgan", stem_label(p.month.stem))
    picture("Image_Mgan", stem_picture(p.month.stem))
    text("Label_Mzhi", branch_label(p.month.branch))
    picture("Image_Mzhi", branch_picture(p.month.branch))

    gua_text, trigram, trigram_picture, directions = GUA[gua_number(sy, sex)]
    text("Label_Gua", gua_text)
    text("Label_Bagua", trigram)
    picture("Image_Bagua", trigram_picture)
    picture("Image1", directions)

    counts, yin = balance(p)
    for element in (METAL, WATER, EARTH, FIRE, WOOD):
        text(f"Label_{ELEMENTS[element].key}Fr", f"{counts[element]}/8 — {ELEMENTS[element].word}")
    text("Label_YinFr", f"{yin}/8 — Инь")
    text("Label_YangFr", f"{8 - yin}/8 — Ян")

    personal = stem_element(p.day.stem)
    colour = ELEMENTS[personal].colour
    text("Label_Element", ELEMENTS[personal].caps, colour)
    text("Label_Elstad", stage(personal, p.month.branch), colour)
    for n, relation in enumerate(RELATIONS[personal], 1):
        text(f"Label_E{n}", relation)

    forward = luck_runs_forward(p.year.stem, sex)
    luck = luck_pillars(p.month, forward)
    for n, pillar in enumerate(luck, 1):
        text(f"Label_Tgan{n}", stem_label(pillar.stem))
    for n, pillar in enumerate(luck, 1):
        text(f"Label_Tzhi{n}", branch_label(pillar.branch))
    age = start_age(day, forward)
    for n in range(1, 7):
        text(f"Label_Age{n}", str(age + 10 * (n - 1)))

    text("Label_DayGan", stem_label(p.day.stem))
    picture("Image_Dgan", stem_picture(p.day.stem))
    text("Label_DayZhi", branch_label(p.day.branch))
    picture("Image_Dzhi", branch_picture(p.day.branch))
    text("Label_HourGan", stem_label(p.hour.stem))
    picture("Image_Hgan", stem_picture(p.hour.stem))
    text("Label_HourZhi", branch_label(p.hour.branch))
    picture("Image_Hzhi", branch_picture(p.hour.branch))

    out = {"in": [day, month, year, hour, sex], "widgets": w,
           "element_button": f"Button_{ELEMENTS[personal].key}"}
    if extended:
        out["extended"] = detailed(p, d, forward)
    return out


def dumps(obj):
    """The one-line JSON form in which korvilen-chart writes a chart."""
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("command", choices=["chart"], help="the model's JSON line for one chart")
    parser.add_argument("--extended", action="store_true", help="with the detailed chart")
    for name in ("day", "month", "year", "hour", "sex"):
        parser.add_argument(name, type=int)
    args = parser.parse_args()
    print(dumps(chart(args.day, args.month, args.year, args.hour, args.sex, args.extended)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
