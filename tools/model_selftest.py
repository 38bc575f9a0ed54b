#!/usr/bin/env python3
"""The independent chart model (model.py) against worked examples of the chart
rules, the old day tables and the rules that its tables stand for.

  model_selftest.py       prints the failures, or that the self-test passed

Python 3 standard library only.
"""

import sys
from datetime import date, timedelta

sys.dont_write_bytecode = True  # importing the model leaves no __pycache__ in tools/
from model import (BRANCH_CHARS, GUA_MEN, GUA_WOMEN, HIDDEN, NAYIN, STEM_CHARS, chart, day_pillar,
                   life_stage, month_start, nayin, solar_month, spring, spring_day, start_age, ten_god)

# The February day on which each solar year begins, as a table by decade,
# 1920..2009 (None: outside the range).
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
# The October and November rows of the month table name "all other years" in
# full as well: the years in which those months begin on their usual days.
OCTOBER_ON_8TH = [
    1924, 1928, 1932, 1936, 1940, 1944, 1945, 1948, 1949, 1952, 1953, 1956, 1957, 1960,
    1961, 1964, 1965, 1966, 1968, 1969, 1972, 1973, 1976, 1977, 1978, 1980, 1981, 1982,
    1984, 1985, 1986, 1988, 1989, 1990, 1992, 1993, 1994, 1996, 1997, 1998, 2000, 2001,
    2002, 2004, 2005, 2006]
NOVEMBER_ON_7TH = [
    1928, 1932, 1936, 1940, 1944, 1948, 1952, 1956, 1960, 1961, 1964, 1965, 1968, 1969,
    1972, 1973, 1976, 1977, 1980, 1981, 1984, 1985, 1988, 1989, 1992, 1993, 1994, 1996,
    1998, 2000, 2001, 2002, 2004, 2005, 2006]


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
    """The model against the worked examples of the chart rules, its tables
    against the rules they stand for, and the day tables against the cycle of
    days. Returns the failures."""
    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: got {got!r}, expected {expected!r}")

    # Where a rule and a table describe the same thing, they agree over the range.
    for y in range(1923, 2009):
        check(f"spring day {y}", spring_day(y), SPRING_BY_DECADE[y // 10 * 10][y % 10])
    for y in range(1924, 2008):
        check(f"Tiger month {y}", month_start(3, y), spring(y))
        check(f"month beginning in October {y} on the 8th",
              month_start(11, y).day == 8, y in OCTOBER_ON_8TH)
        check(f"month beginning in November {y} on the 7th",
              month_start(12, y).day == 7, y in NOVEMBER_ON_7TH)
    for index in range(23, 108):
        r = (index - 1) % 9 + 1  # the index's digits added up to one digit
        man, woman = 10 - r, (r + 4) % 9 + 1
        check(f"Gua rule {index}", (GUA_MEN[index % 9], GUA_WOMEN[index % 9]),
              (2 if man == 5 else man, 8 if woman == 5 else woman))

    # The day tables give the same pillar as counting days, on every date.
    for y in range(1924, 2008):
        b = next(g for g, ys in JANUARY_STEM.items() if y in ys)
        z = next(g for g, ys in JANUARY_BRANCH.items() if y in ys)
        check(f"1 January {y}", day_pillar(date(y, 1, 1)), (b, z))
        leap = 1 if y % 4 == 0 else 0
        d = date(y, 1, 1)
        while d.year == y:
            r = (b + d.day + STEM_OFFSETS[d.month - 1][leap]) % 10
            q = (z + d.day + BRANCH_OFFSETS[d.month - 1][leap]) % 12
            if day_pillar(d) != (r or 10, q or 12):
                check(f"day pillar {d}", day_pillar(d), (r or 10, q or 12))
            d += timedelta(days=1)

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
        check(f"solar month {d}.{m}.{y}", solar_month(date(y, m, d)), month)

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
        check(f"day pillar {d}.{m}.{y}", day_pillar(date(y, m, d)), pillar)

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

    # The detailed chart against the rules its lists stand for.
    for g in range(1, 11):
        for b in range(1, 13):
            if g % 2 != b % 2:
                continue
            # The nayin's element by the old count: stems 甲乙 1 ... 壬癸 5, branches
            # 子丑午未 1, 寅卯申酉 2, 辰巳戌亥 3; the sum less five while above five.
            count = (g + 1) // 2 + {0: 1, 1: 2, 2: 3}[(b - 1) % 6 // 2]
            element = {1: "木", 2: "金", 3: "水", 4: "火", 5: "土"}[(count - 1) % 5 + 1]
            check(f"nayin element {STEM_CHARS[g - 1]}{BRANCH_CHARS[b - 1]}", nayin(g, b)[-1], element)
    check("nayin names", len(set(NAYIN)), 30)
    elements = "木木火火土土金金水水"
    branch_elements = "水土木木土火火土金金土水"
    for b, hidden in HIDDEN.items():
        check(f"main qi of {b}", elements[STEM_CHARS.index(hidden[0])],
              branch_elements[BRANCH_CHARS.index(b)])
    check("ten gods of 甲", [ten_god(1, g) for g in range(1, 11)],
          ["比肩", "劫财", "食神", "伤官", "偏财", "正财", "七杀", "正官", "偏印", "正印"])
    check("ten gods of 辛", [ten_god(8, g) for g in range(1, 11)],
          ["正财", "偏财", "正官", "七杀", "正印", "偏印", "劫财", "比肩", "伤官", "食神"])
    check("stages of 甲 from 亥", [life_stage(1, b) for b in (12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)],
          ["长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"])
    check("stages of 乙 from 午", [life_stage(2, b) for b in (7, 6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8)],
          ["长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"])

    # A known chart: 23 December 2005, 7:00-9:00, read year, month, day, hour.
    ext = chart(23, 12, 2005, 5, 1, extended=True)["extended"]
    columns = [ext["pillars"][place] for place in ("year", "month", "day", "hour")]
    check("known chart pillars", [c["stem"] + c["branch"] for c in columns], ["乙酉", "戊子", "辛巳", "壬辰"])
    check("known chart hidden stems", ["".join(h["stem"] for h in c["hidden"]) for c in columns],
          ["辛", "癸", "丙庚戊", "戊乙癸"])
    check("known chart stem gods", [c["stem_god"] for c in columns], ["偏财", "正印", "日主", "伤官"])
    check("known chart branch gods", [[h["god"] for h in c["hidden"]] for c in columns],
          [["比肩"], ["食神"], ["正官", "劫财", "正印"], ["正印", "偏财", "食神"]])
    check("known chart stages", [c["stage"] for c in columns], ["临官", "长生", "死", "墓"])
    check("known chart nayin", [c["nayin"] for c in columns], ["泉中水", "霹雳火", "白蜡金", "长流水"])
    check("known chart Russian", (columns[2]["ru"]["stem_god"], columns[0]["ru"]["nayin"]),
          ("Хозяин дня", "Вода источника"))

    # The luck start in days: a woman born 3 May 1980 runs backward 29 days to
    # 4 April, beside the start age 1; at the ends of the range the count
    # reaches 8 December 1923 and 6 January 2008.
    luck = [((3, 5, 1980, 2), 29, "9 лет 8 мес."), ((3, 5, 1980, 1), 2, "8 мес."),
            ((1, 1, 1924, 1), 24, "8 лет"), ((1, 1, 1924, 2), 5, "1 год 8 мес."),
            ((31, 12, 2007, 1), 24, "8 лет"), ((31, 12, 2007, 2), 6, "2 года")]
    for (d, m, y, s), days, text in luck:
        start = chart(d, m, y, 1, s, extended=True)["extended"]["luck_start"]
        check(f"luck start {d}.{m}.{y} sex {s}", (start["days"], start["years"] * 3 + start["months"] // 4,
                                                  start["ru"]), (days, days, text))
    check("start age beside it", widgets(3, 5, 1980, 1, 2)["Label_Age1"]["text"], "1")

    check("impossible date", chart(29, 2, 1925, 1, 1),
          {"in": [29, 2, 1925, 1, 1], "error": "Invalid argument to date encode."})
    check("widgets written", len(widgets(1, 1, 1924)), 54)
    return failures


def main():
    failures = selftest()
    print("\n".join(failures) if failures else "model self-test passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
