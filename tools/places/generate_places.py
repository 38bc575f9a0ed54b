#!/usr/bin/python3
"""Builds places/place_data.cpp, the list of birthplaces compiled into the program.

Sources, all Debian packages, so the list can be rebuilt the same way:
  libgeonames0        the GeoNames "cities15000" extract (every place of 15,000
                      people or more, and the capitals) as a GVariant resource
                      inside the library; GeoNames, CC BY 4.0
  libgeonames-common  its translations; the Russian one names places (by
                      GeoNames id), first-level divisions ("RU.65") and
                      countries ("RU")
  libtimezonemap-data an older GeoNames extract (2015); only for the capitals
                      and territories the newer extract leaves out
                      (Singapore, Macau, Nouakchott ...)
  tzdata              every zone must exist in /usr/share/zoneinfo
Zones are assigned afresh from each place's coordinates with the npm package
@photostructure/tz-lookup (CC0), pinned in package-lock.json beside this
script, so the list has today's zones (Asia/Barnaul, Europe/Saratov,
Europe/Kyiv, Asia/Qostanay ...) whatever the extract's own say.

What goes in: every place of the former USSR in the extract, and elsewhere
every place of 100,000 people or more and every capital. Russian names come
from the translation; the tables below name the places of the former USSR it
leaves out or gets wrong, give our own Russian names of the first-level
divisions of the former USSR (the translation's are patchy), and add the former
names under which people of 1924-2007 were born (Куйбышев, Свердловск,
Фрунзе ...). Elsewhere a place or region without a Russian name keeps its
Latin one.

To regenerate (as root on Debian 12, from the project's root):
    apt-get install python3-gi libglib2.0-bin nodejs npm tzdata
    (cd tools/places && npm ci)
    /usr/bin/python3 tools/places/generate_places.py
It downloads the three packages with `apt-get download` into a temporary
folder, writes places/place_data.cpp and prints what it did; it stops with an
error where the data breaks one of the list's rules (a former-USSR place or
division without a Russian name, a zone missing from tzdata, a former name
that names no place).
"""

import argparse
import collections
import gettext
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "places", "place_data.cpp")
ZONEINFO = "/usr/share/zoneinfo"
PACKAGES = ["libgeonames0", "libgeonames-common", "libtimezonemap-data"]

FORMER_USSR = ["RU", "UA", "BY", "KZ", "UZ", "KG", "TJ", "TM", "AZ", "AM", "GE", "MD", "LT", "LV", "EE"]
WORLD_MIN_POPULATION = 100_000

# Russian names of the former USSR's first-level divisions, by GeoNames code.
# Our own table: the translation lacks many and spells some in Latin letters.
REGIONS = {
    "RU.01": "Респ. Адыгея", "RU.03": "Респ. Алтай", "RU.04": "Алтайский край",
    "RU.05": "Амурская обл.", "RU.06": "Архангельская обл.", "RU.07": "Астраханская обл.",
    "RU.08": "Респ. Башкортостан", "RU.09": "Белгородская обл.", "RU.10": "Брянская обл.",
    "RU.11": "Респ. Бурятия", "RU.12": "Чеченская Респ.", "RU.13": "Челябинская обл.",
    "RU.16": "Чувашская Респ.", "RU.17": "Респ. Дагестан", "RU.19": "Респ. Ингушетия",
    "RU.20": "Иркутская обл.", "RU.21": "Ивановская обл.", "RU.22": "Кабардино-Балкарская Респ.",
    "RU.23": "Калининградская обл.", "RU.24": "Респ. Калмыкия", "RU.25": "Калужская обл.",
    "RU.27": "Карачаево-Черкесская Респ.", "RU.28": "Респ. Карелия", "RU.29": "Кемеровская обл.",
    "RU.30": "Хабаровский край", "RU.31": "Респ. Хакасия", "RU.32": "Ханты-Мансийский АО",
    "RU.33": "Кировская обл.", "RU.34": "Респ. Коми", "RU.37": "Костромская обл.",
    "RU.38": "Краснодарский край", "RU.40": "Курганская обл.", "RU.41": "Курская обл.",
    "RU.42": "Ленинградская обл.", "RU.43": "Липецкая обл.", "RU.44": "Магаданская обл.",
    "RU.45": "Респ. Марий Эл", "RU.46": "Респ. Мордовия", "RU.47": "Московская обл.",
    "RU.48": "Москва", "RU.49": "Мурманская обл.", "RU.50": "Ненецкий АО",
    "RU.51": "Нижегородская обл.", "RU.52": "Новгородская обл.", "RU.53": "Новосибирская обл.",
    "RU.54": "Омская обл.", "RU.55": "Оренбургская обл.", "RU.56": "Орловская обл.",
    "RU.57": "Пензенская обл.", "RU.59": "Приморский край", "RU.60": "Псковская обл.",
    "RU.61": "Ростовская обл.", "RU.62": "Рязанская обл.", "RU.63": "Респ. Саха (Якутия)",
    "RU.64": "Сахалинская обл.", "RU.65": "Самарская обл.", "RU.66": "Санкт-Петербург",
    "RU.67": "Саратовская обл.", "RU.68": "Респ. Северная Осетия-Алания",
    "RU.69": "Смоленская обл.", "RU.70": "Ставропольский край", "RU.71": "Свердловская обл.",
    "RU.72": "Тамбовская обл.", "RU.73": "Респ. Татарстан", "RU.75": "Томская обл.",
    "RU.76": "Тульская обл.", "RU.77": "Тверская обл.", "RU.78": "Тюменская обл.",
    "RU.79": "Респ. Тыва", "RU.80": "Удмуртская Респ.", "RU.81": "Ульяновская обл.",
    "RU.83": "Владимирская обл.", "RU.84": "Волгоградская обл.", "RU.85": "Вологодская обл.",
    "RU.86": "Воронежская обл.", "RU.87": "Ямало-Ненецкий АО", "RU.88": "Ярославская обл.",
    "RU.89": "Еврейская АО", "RU.90": "Пермский край", "RU.91": "Красноярский край",
    "RU.92": "Камчатский край", "RU.93": "Забайкальский край",
    "UA.01": "Черкасская обл.", "UA.02": "Черниговская обл.", "UA.03": "Черновицкая обл.",
    "UA.04": "Днепропетровская обл.", "UA.05": "Донецкая обл.", "UA.06": "Ивано-Франковская обл.",
    "UA.07": "Харьковская обл.", "UA.08": "Херсонская обл.", "UA.09": "Хмельницкая обл.",
    "UA.10": "Кировоградская обл.", "UA.11": "Автономная Респ. Крым", "UA.12": "Киев",
    "UA.13": "Киевская обл.", "UA.14": "Луганская обл.", "UA.15": "Львовская обл.",
    "UA.16": "Николаевская обл.", "UA.17": "Одесская обл.", "UA.18": "Полтавская обл.",
    "UA.19": "Ровенская обл.", "UA.20": "Севастополь", "UA.21": "Сумская обл.",
    "UA.22": "Тернопольская обл.", "UA.23": "Винницкая обл.", "UA.24": "Волынская обл.",
    "UA.25": "Закарпатская обл.", "UA.26": "Запорожская обл.", "UA.27": "Житомирская обл.",
    "BY.01": "Брестская обл.", "BY.02": "Гомельская обл.", "BY.03": "Гродненская обл.",
    "BY.04": "Минск", "BY.05": "Минская обл.", "BY.06": "Могилёвская обл.", "BY.07": "Витебская обл.",
    "KZ.01": "Алматинская обл.", "KZ.02": "Алматы", "KZ.03": "Акмолинская обл.",
    "KZ.04": "Актюбинская обл.", "KZ.05": "Астана", "KZ.06": "Атырауская обл.",
    "KZ.07": "Западно-Казахстанская обл.", "KZ.08": "Байконур", "KZ.09": "Мангистауская обл.",
    "KZ.10": "Туркестанская обл.", "KZ.11": "Павлодарская обл.", "KZ.12": "Карагандинская обл.",
    "KZ.13": "Костанайская обл.", "KZ.14": "Кызылординская обл.", "KZ.15": "Восточно-Казахстанская обл.",
    "KZ.16": "Северо-Казахстанская обл.", "KZ.17": "Жамбылская обл.", "KZ.1537272": "Шымкент",
    "UZ.01": "Андижанская обл.", "UZ.02": "Бухарская обл.", "UZ.03": "Ферганская обл.",
    "UZ.05": "Хорезмская обл.", "UZ.06": "Наманганская обл.", "UZ.07": "Навоийская обл.",
    "UZ.08": "Кашкадарьинская обл.", "UZ.09": "Респ. Каракалпакстан", "UZ.10": "Самаркандская обл.",
    "UZ.12": "Сурхандарьинская обл.", "UZ.13": "Ташкент", "UZ.14": "Ташкентская обл.",
    "UZ.15": "Джизакская обл.", "UZ.16": "Сырдарьинская обл.",
    "KG.01": "Бишкек", "KG.02": "Чуйская обл.", "KG.03": "Джалал-Абадская обл.", "KG.04": "Нарынская обл.",
    "KG.06": "Таласская обл.", "KG.07": "Иссык-Кульская обл.", "KG.08": "Ошская обл.",
    "KG.09": "Баткенская обл.",
    "TJ.01": "Горно-Бадахшанская АО", "TJ.02": "Хатлонская обл.", "TJ.03": "Согдийская обл.",
    "TJ.04": "Душанбе", "TJ.RR": "Районы республиканского подчинения",
    "TM.01": "Ахалский велаят", "TM.02": "Балканский велаят", "TM.03": "Дашогузский велаят",
    "TM.04": "Лебапский велаят", "TM.05": "Марыйский велаят", "TM.S": "Ашхабад",
    "AZ.01": "Апшеронский р-н", "AZ.02": "Агджабединский р-н", "AZ.03": "Агдамский р-н",
    "AZ.04": "Агдашский р-н", "AZ.06": "Агсуинский р-н", "AZ.07": "Ширван",
    "AZ.08": "Астаринский р-н", "AZ.09": "Баку", "AZ.11": "Бардинский р-н",
    "AZ.12": "Бейлаганский р-н", "AZ.13": "Билясуварский р-н", "AZ.15": "Джалилабадский р-н",
    "AZ.17": "Шабранский р-н", "AZ.18": "Физулинский р-н", "AZ.20": "Гянджа",
    "AZ.22": "Геокчайский р-н", "AZ.23": "Гаджикабульский р-н", "AZ.24": "Имишлинский р-н",
    "AZ.27": "Кюрдамирский р-н", "AZ.29": "Ленкорань", "AZ.33": "Мингечевир",
    "AZ.35": "Нахичеванская АР", "AZ.36": "Нефтечалинский р-н", "AZ.40": "Газахский р-н",
    "AZ.42": "Губинский р-н", "AZ.44": "Гусарский р-н", "AZ.45": "Саатлинский р-н",
    "AZ.46": "Сабирабадский р-н", "AZ.48": "Шеки", "AZ.49": "Сальянский р-н",
    "AZ.50": "Шемахинский р-н", "AZ.51": "Шамкирский р-н", "AZ.54": "Сумгаит",
    "AZ.55": "Шушинский р-н", "AZ.57": "Тертерский р-н", "AZ.59": "Уджарский р-н",
    "AZ.60": "Хачмазский р-н", "AZ.61": "Ханкенди", "AZ.62": "Гёйгёльский р-н", "AZ.68": "Евлах",
    "AZ.70": "Закатальский р-н",
    "AM.01": "Арагацотнская обл.", "AM.02": "Араратская обл.", "AM.03": "Армавирская обл.",
    "AM.04": "Гехаркуникская обл.", "AM.05": "Котайкская обл.", "AM.06": "Лорийская обл.",
    "AM.07": "Ширакская обл.", "AM.08": "Сюникская обл.", "AM.11": "Ереван",
    "GE.02": "Абхазия", "GE.04": "Аджария", "GE.51": "Тбилиси", "GE.65": "Гурия",
    "GE.66": "Имеретия", "GE.67": "Кахетия", "GE.68": "Квемо-Картли",
    "GE.71": "Самегрело-Земо-Сванети", "GE.72": "Самцхе-Джавахети", "GE.73": "Шида-Картли",
    "MD.51": "Гагаузия", "MD.57": "Кишинёв", "MD.58": "Приднестровье", "MD.60": "Бельцы",
    "MD.62": "Бендеры", "MD.64": "Кагульский р-н", "MD.67": "Каушанский р-н",
    "MD.71": "Дрокиевский р-н", "MD.73": "Единецкий р-н", "MD.75": "Флорештский р-н",
    "MD.77": "Хынчештский р-н", "MD.82": "Оргеевский р-н", "MD.85": "Сынжерейский р-н",
    "MD.87": "Сорокский р-н", "MD.89": "Страшенский р-н", "MD.92": "Унгенский р-н",
    "LT.56": "Алитусский уезд", "LT.57": "Каунасский уезд", "LT.58": "Клайпедский уезд",
    "LT.59": "Мариямпольский уезд", "LT.60": "Паневежский уезд", "LT.61": "Шяуляйский уезд",
    "LT.62": "Таурагский уезд", "LT.63": "Тельшяйский уезд", "LT.64": "Утенский уезд",
    "LT.65": "Вильнюсский уезд",
    "LV.02": "Алуксненский край", "LV.05": "Цесисский край", "LV.06": "Даугавпилс",
    "LV.10": "Екабпилсский край", "LV.11": "Елгава", "LV.13": "Юрмала", "LV.16": "Лиепая",
    "LV.21": "Огрский край", "LV.23": "Резекне", "LV.25": "Рига", "LV.29": "Тукумский край",
    "LV.31": "Валмиера", "LV.32": "Вентспилс", "LV.C3": "Саласпилсский край",
    "EE.01": "Харьюмаа", "EE.03": "Ида-Вирумаа", "EE.08": "Ляэне-Вирумаа", "EE.11": "Пярнумаа",
    "EE.18": "Тартумаа", "EE.20": "Вильяндимаа",
}

# Russian names by GeoNames id where the translation has none or spells the
# name in Latin or Ukrainian letters; also the capitals and territories taken
# from the older extract.
RUSSIAN_NAMES = {
    # Azerbaijan
    "148340": "Пушкино", "148354": "Бейлаган", "585379": "Гаджи Зейналабдин",
    "586340": "Ени Сураханы", "587261": "Амирджаны", "147059": "Ахмедбейли",
    # Kyrgyzstan, Kazakhstan, Latvia, Russia
    "1528283": "Ирадан", "1517060": "Зайсан", "1519327": "Шахтинск", "460433": "Дарзциемс",
    "501320": "Рошаль", "11238229": "Обручевский", "1526273": "Астана", "1519948": "Конаев",
    # Tajikistan
    "1220112": "Яван", "1220163": "Хулбук", "1220219": "Вахш", "1220905": "Нурек",
    "1221259": "Колхозабад", "1221997": "Чубек", "1222107": "Бошкенгаш",
    "1514839": "Пролетарск", "1514883": "Кайраккум", "1220747": "Бохтар",
    # Turkmenistan
    "162099": "Абадан", "601432": "Ильялы", "601475": "Тахта", "1218436": "Саят",
    "1219392": "Говурдак", "1514792": "Газоджак",
    # Ukraine
    "704679": "Подольск", "709354": "Торецк", "710035": "Мирноград", "711841": "Болград",
    "8341919": "Вараш", "687432": "Здолбунов", "691374": "Чистяково", "692975": "Стаханов",
    "704138": "Кременная", "704204": "Лиман", "704608": "Кившаровка", "704885": "Коростышев",
    "707758": "Глухов", "711894": "Богодухов", "712559": "Белополье",
    # Belarus
    "627907": "Гомель",
    # the Russian names of today, where the translation has an older one
    "616530": "Ванадзор", "704422": "Покровск", "618577": "Бендеры", "824003": "Бакиханов",
    # Uzbekistan
    "601323": "Кунград", "601417": "Алтынкуль", "1216115": "Шурчи", "1217262": "Гузар",
    "1217340": "Галаосиё", "1217362": "Джума", "1217540": "Чиракчи", "1217569": "Челек",
    "1217658": "Булунгур", "1217926": "Акташ", "1512348": "Янгирабад", "1512350": "Янгикурган",
    "1512423": "Вабкент", "1512480": "Даштабад", "1512549": "Туракурган", "1512568": "Ташлак",
    "1512658": "Ташбулак", "1512790": "Шават", "1512838": "Шафиркан", "1512934": "Салар",
    "1512978": "Кошкупыр", "1513017": "Паркент", "1513038": "Пахтакор", "1513331": "Кувасай",
    "1513364": "Кургантепа", "1513555": "Киргули", "1513567": "Кибрай", "1513600": "Ходжаабад",
    "1513655": "Хаккулабад", "1513714": "Касансай", "1513957": "Хазарасп", "1513983": "Гиждуван",
    "1514125": "Дустлик", "1514258": "Чартак", "1514330": "Бука", "1514615": "Алтыарык",
    "1513092": "Новый Турткуль",
    # elsewhere, where the translation is not Russian
    "3014728": "Гренобль", "1787824": "Тоншань",
    # from the older extract
    "3577154": "Ораньестад", "3579132": "Густавия", "7304591": "Уэст-Айленд",
    "3513090": "Виллемстад", "2078127": "Флайинг-Фиш-Ков", "2462881": "Эль-Аюн",
    "3426691": "Стэнли", "2411585": "Гибралтар", "3426466": "Грютвикен", "3578851": "Мариго",
    "1821274": "Макао", "2377450": "Нуакшот", "2161314": "Кингстон", "4036284": "Алофи",
    "4030723": "Адамстаун", "7303944": "Мелекеок", "1880252": "Сингапур",
    "3513392": "Филипсбург", "3576994": "Кокберн-Таун", "6691831": "Ватикан",
    "3577430": "Род-Таун",
}

# Entries of the extract that repeat a town at a wrong spot (a second entry of
# the same name and region far from the real town): left out.
DROP = {
    "501215",  # Rossosh', Voronezh Oblast, at 51.12 N 38.51 E; the town is at 50.20 N 39.57 E
    "831165",  # Zarechnyy, Penza Oblast, at 53.13 N 46.58 E; the town is beside Penza, 53.20 N 45.19 E
    "6853140",  # Lesnoy, Sverdlovsk Oblast, at 57.62 N 63.08 E; the town is at 58.64 N 59.80 E
}

# Latin names renamed since the extract was made.
LATIN_NAMES = {
    "1526273": "Astana",      # Nur-Sultan until September 2022
    "1519948": "Konaev",      # Kapshagay until 2022
    "1220747": "Bokhtar",     # Kurgan-Tyube until 2018
}

# Country names where the translation's is dated or not usable in a list that
# separates its parts by commas and dashes.
COUNTRIES = {
    "CD": "ДР Конго", "GB": "Великобритания", "TH": "Таиланд", "PG": "Папуа-Новая Гвинея",
    "BQ": "Бонайре Синт-Эстатиус и Саба", "EH": "Западная Сахара", "CW": "Кюрасао",
    "SX": "Синт-Мартен", "MF": "Сен-Мартен", "BL": "Сен-Бартелеми", "VA": "Ватикан",
    "GI": "Гибралтар", "MO": "Макао", "SG": "Сингапур", "AW": "Аруба",
    "CC": "Кокосовые о-ва", "CX": "о-в Рождества", "FK": "Фолклендские о-ва",
    "GS": "Южная Георгия и Южные Сандвичевы о-ва", "NF": "о-в Норфолк", "NU": "Ниуэ",
    "PN": "о-ва Питкэрн", "TC": "о-ва Тёркс и Кайкос", "VG": "Британские Виргинские о-ва",
}

# Zones checked by hand where the lookup's coarse grid errs inside the country.
ZONES = {
    "2122850": "Asia/Vladivostok",  # Nikolayevsk-on-Amur, Khabarovsk Krai, not Sakhalin
    "146268": "Asia/Nicosia",  # Nicosia's centre, on the line: the Republic's capital
}

# Former names under which people born in 1924-2007 may know their birthplace:
# (country, Latin name in the extract, [former names, Russian and Latin]). The
# search spells every Russian name in Latin letters itself ("Kharkov" finds
# Kharkiv, "Kiev" Kyiv), so Latin ones are needed only where that spelling
# differs.
FORMER_NAMES = [
    ("RU", "Samara", ["Куйбышев", "Kuybyshev"]),
    ("RU", "Yekaterinburg", ["Свердловск", "Sverdlovsk"]),
    ("RU", "Saint Petersburg", ["Ленинград", "Leningrad"]),
    ("RU", "Nizhny Novgorod", ["Горький", "Gorky"]),
    ("RU", "Tver'", ["Калинин", "Kalinin"]),
    ("RU", "Volgograd", ["Сталинград", "Stalingrad"]),
    ("RU", "Perm", ["Молотов", "Molotov"]),
    ("RU", "Orenburg", ["Чкалов", "Chkalov"]),
    ("RU", "Kirov", ["Вятка", "Vyatka"]),
    ("RU", "Novokuznetsk", ["Сталинск", "Stalinsk"]),
    ("RU", "Vladikavkaz", ["Орджоникидзе", "Дзауджикау", "Ordzhonikidze"]),
    ("RU", "Naberezhnye Chelny", ["Брежнев", "Brezhnev"]),
    ("RU", "Izhevsk", ["Устинов", "Ustinov"]),
    ("RU", "Rybinsk", ["Щербаков", "Андропов", "Andropov"]),
    ("RU", "Tolyatti", ["Ставрополь-на-Волге", "Stavropol-na-Volge"]),
    ("RU", "Sergiyev Posad", ["Загорск", "Zagorsk"]),
    ("RU", "Dimitrovgrad", ["Мелекесс", "Melekess"]),
    ("RU", "Novomoskovsk", ["Сталиногорск", "Stalinogorsk"]),
    ("RU", "Korolyov", ["Калининград", "Kaliningrad"]),
    ("RU", "Kaliningrad", ["Кёнигсберг", "Königsberg"]),
    ("RU", "Sovetsk", ["Тильзит", "Tilsit"]),
    ("RU", "Chernyakhovsk", ["Инстербург", "Insterburg"]),
    ("RU", "Budënnovsk", ["Прикумск", "Prikumsk"]),
    ("RU", "Cherkessk", ["Ежово-Черкесск", "Баталпашинск"]),
    ("RU", "Yoshkar-Ola", ["Краснококшайск"]),
    ("RU", "Zhukovskiy", ["Стаханово"]),
    ("UA", "Lviv", ["Lwów", "Lemberg"]),
    ("UA", "Dnipro", ["Днепропетровск", "Dnepropetrovsk"]),
    ("UA", "Kamianske", ["Днепродзержинск", "Dneprodzerzhinsk"]),
    ("UA", "Kropyvnytskyi", ["Кировоград", "Кирово", "Зиновьевск", "Kirovograd"]),
    ("UA", "Luhansk", ["Ворошиловград", "Voroshilovgrad"]),
    ("UA", "Mariupol", ["Жданов", "Zhdanov"]),
    ("UA", "Donetsk", ["Сталино", "Stalino"]),
    ("UA", "Ivano-Frankivsk", ["Станислав", "Stanislav"]),
    ("UA", "Khmelnytskyy", ["Проскуров", "Proskurov"]),
    ("UA", "Bakhmut", ["Артёмовск", "Artemovsk"]),
    ("UA", "Pokrovsk", ["Красноармейск", "Krasnoarmeysk"]),
    ("UA", "Toretsk", ["Дзержинск", "Dzerzhinsk"]),
    ("UA", "Myrnohrad", ["Димитров", "Dimitrov"]),
    ("UA", "Chystyakove", ["Торез", "Torez"]),
    ("UA", "Stakhanov", ["Кадиевка", "Kadiyevka"]),
    ("UA", "Lyman", ["Красный Лиман", "Krasnyy Liman"]),
    ("UA", "Podilsk", ["Котовск", "Kotovsk"]),
    ("UA", "Varash", ["Кузнецовск", "Kuznetsovsk"]),
    ("UA", "Horishni Plavni", ["Комсомольск", "Komsomolsk"]),
    ("KZ", "Almaty", ["Алма-Ата", "Alma-Ata"]),
    ("KZ", "Astana", ["Акмолинск", "Целиноград", "Акмола", "Нур-Султан", "Tselinograd", "Akmola", "Nur-Sultan"]),
    ("KZ", "Semey", ["Семипалатинск", "Semipalatinsk"]),
    ("KZ", "Taraz", ["Джамбул", "Аулие-Ата", "Dzhambul"]),
    ("KZ", "Aktobe", ["Актюбинск", "Aktyubinsk"]),
    ("KZ", "Atyrau", ["Гурьев", "Guryev"]),
    ("KZ", "Aktau", ["Шевченко", "Shevchenko"]),
    ("KZ", "Shymkent", ["Чимкент", "Chimkent"]),
    ("KZ", "Kostanay", ["Кустанай", "Kustanay"]),
    ("KZ", "Kokshetau", ["Кокчетав", "Kokchetav"]),
    ("KZ", "Taldykorgan", ["Талды-Курган", "Taldy-Kurgan"]),
    ("KZ", "Zhezqazghan", ["Джезказган", "Dzhezkazgan"]),
    ("KZ", "Zhangaözen", ["Новый Узень", "Novyy Uzen"]),
    ("KZ", "Konaev", ["Капчагай", "Капшагай", "Kapchagay", "Kapshagay"]),
    ("KG", "Bishkek", ["Фрунзе", "Frunze"]),
    ("KG", "Karakol", ["Пржевальск", "Przhevalsk"]),
    ("KG", "Balykchy", ["Рыбачье", "Rybachye"]),
    ("TJ", "Dushanbe", ["Сталинабад", "Stalinabad"]),
    ("TJ", "Khujand", ["Ленинабад", "Leninabad"]),
    ("TJ", "Istaravshan", ["Ура-Тюбе", "Ura-Tyube"]),
    ("TJ", "Bokhtar", ["Курган-Тюбе", "Kurgan-Tyube"]),
    ("TJ", "Kŭlob", ["Kulyab"]),
    ("TJ", "Hulbuk", ["Восе", "Vose"]),
    ("TM", "Türkmenbaşy", ["Красноводск", "Krasnovodsk"]),
    ("TM", "Turkmenabat", ["Чарджоу", "Чарджуй", "Chardzhou"]),
    ("TM", "Daşoguz", ["Ташауз", "Tashauz"]),
    ("TM", "Abadan", ["Безмеин", "Bezmein"]),
    ("TM", "Gowurdak", ["Гаурдак", "Gaurdak"]),
    ("AM", "Gyumri", ["Ленинакан", "Leninakan"]),
    ("AM", "Vanadzor", ["Кировакан", "Kirovakan"]),
    ("AZ", "Ganja", ["Кировабад", "Kirovabad"]),
    ("AZ", "Şirvan", ["Али-Байрамлы", "Ali-Bayramly"]),
    ("GE", "Tbilisi", ["Тифлис", "Tiflis"]),
    ("MD", "Tighina", ["Тигина"]),
    ("LT", "Vilnius", ["Вильно", "Wilno"]),
    ("LT", "Kaunas", ["Ковно", "Kovno"]),
    ("LT", "Klaipėda", ["Мемель", "Memel"]),
    ("EE", "Tallinn", ["Таллинн"]),
]

# Cyrillic letters of the Russian alphabet and what may stand between them.
RUSSIAN = re.compile(r"[А-Яа-яЁё0-9][А-Яа-яЁё0-9 .()'’-]*")
COMMON_SCRIPT_MIX = str.maketrans("aeopcxyAEOPCXTHKMB", "аеорсхуАЕОРСХТНКМВ")


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def download(workdir):
    """Downloads and unpacks the packages; returns their versions."""
    run(["apt-get", "download", *PACKAGES], cwd=workdir, capture_output=True)
    versions = {}
    for deb in sorted(f for f in os.listdir(workdir) if f.endswith(".deb")):
        path = os.path.join(workdir, deb)
        name = run(["dpkg-deb", "-f", path, "Package"], capture_output=True, text=True).stdout.strip()
        versions[name] = run(["dpkg-deb", "-f", path, "Version"], capture_output=True, text=True).stdout.strip()
        run(["dpkg-deb", "-x", path, os.path.join(workdir, "root")])
    return versions


def read_cities(root):
    """The newer extract: (id, name, admin1 code, admin1 name, country code,
    country name, zone, population, latitude, longitude) per place."""
    library = next(
        os.path.join(d, f)
        for d, _, files in os.walk(os.path.join(root, "usr/lib"))
        for f in files
        if f.startswith("libgeonames.so.")
    )
    blob = run(
        ["gresource", "extract", library, "/com/lomiri/geonames/cities.compiled"], capture_output=True
    ).stdout
    variant = GLib.Variant.new_from_bytes(GLib.VariantType("a(sssssssidd)"), GLib.Bytes.new(blob), False)
    return variant.unpack()


def read_old_extract(root):
    folder = os.path.join(root, "usr/share/libtimezonemap/ui")
    rows = []
    with open(os.path.join(folder, "cities15000.txt"), encoding="utf-8") as f:
        for line in f:
            rows.append(line.rstrip("\n").split("\t"))
    admin1 = {}
    with open(os.path.join(folder, "admin1Codes.txt"), encoding="utf-8") as f:
        for line in f:
            code, name, *_ = line.rstrip("\n").split("\t")
            admin1[code] = name
    countries = {}
    with open(os.path.join(folder, "countryInfo.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                fields = line.split("\t")
                countries[fields[0]] = fields[4]
    return rows, admin1, countries


def russian(text):
    """The text if it is written in Russian letters, with Latin look-alikes
    that crept into Cyrillic words replaced; else None."""
    if not text:
        return None
    if re.search("[А-Яа-яЁё]", text) and re.search("[A-Za-z]", text):
        text = text.translate(COMMON_SCRIPT_MIX)
    return text if RUSSIAN.fullmatch(text) else None


def shorten_region(name):
    return re.sub(r"\b[Оо]бласть\b", "обл.", name).replace("Республика", "Респ.")


def listable(text):
    """Commas and em dashes separate the parts of a described place."""
    return re.sub(r"\s+", " ", text.replace(",", " ").replace("\u2014", "-")).strip()


def assign_zones(points):
    out = run(
        ["node", os.path.join(HERE, "zones.mjs")],
        input=json.dumps(points).encode(),
        capture_output=True,
    ).stdout
    return json.loads(out)


class Tzdata:
    """The system's time-zone database: its links and which zones serve which
    country. A country keeps its own zone name even where this build of tzdata
    links it to a neighbour's (Europe/Bratislava to Europe/Prague): the names
    differ before 1970, which a build with the full history tells apart."""

    def __init__(self):
        self.links = {}
        with open(os.path.join(ZONEINFO, "tzdata.zi"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("L "):
                    _, target, name = line.split()
                    self.links[name] = target
        self.names = collections.defaultdict(list)  # country -> zone names of zone.tab
        self.countries = collections.defaultdict(set)  # zone -> countries
        for table in ("zone.tab", "zone1970.tab"):
            with open(os.path.join(ZONEINFO, table), encoding="utf-8") as f:
                for line in f:
                    if not line.startswith("#"):
                        codes, _, zone = line.rstrip("\n").split("\t")[:3]
                        for cc in codes.split(","):
                            self.countries[self.resolve(zone)].add(cc)
                            if table == "zone.tab":
                                self.names[cc].append(zone)

    def resolve(self, zone):
        while zone in self.links:
            zone = self.links[zone]
        return zone

    def for_country(self, zone, cc):
        """The name under which `cc` has `zone`, or None if it is another
        country's zone. Countries the tables do not list (Kosovo) take it."""
        if cc not in self.names and not any(cc in c for c in self.countries.values()):
            return self.resolve(zone)
        own = [n for n in self.names.get(cc, []) if self.resolve(n) == self.resolve(zone)]
        if own:
            return zone if zone in own else own[0]
        return self.resolve(zone) if cc in self.countries[self.resolve(zone)] else None


def zone_exists(zone):
    path = os.path.join(ZONEINFO, zone)
    return os.path.isfile(path) and open(path, "rb").read(4) == b"TZif"


DELIMITER = "places"


def number(value):
    return repr(round(value, 5))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output", default=OUTPUT)
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(HERE, "node_modules", "@photostructure", "tz-lookup")):
        sys.exit("run `npm ci` in tools/places first")

    errors = []
    with tempfile.TemporaryDirectory() as workdir:
        versions = download(workdir)
        root = os.path.join(workdir, "root")
        cities = read_cities(root)
        mo = os.path.join(root, "usr/share/locale/ru/LC_MESSAGES/geonames.mo")
        with open(mo, "rb") as f:
            ru = gettext.GNUTranslations(f)._catalog
        old_rows, old_admin1, old_countries = read_old_extract(root)

    ussr = set(FORMER_USSR)
    places = []  # dicts

    def add(gid, latin, admin_code, admin_name, cc, country_latin, source_zone, population, lat, lon):
        places.append(dict(id=gid, latin=LATIN_NAMES.get(gid, latin), admin_code=admin_code,
                           admin_name=admin_name, cc=cc, country_latin=country_latin,
                           source_zone=source_zone, population=population, lat=lat, lon=lon))

    new_ids = set()
    new_countries = set()
    new_names = set()
    for gid, name, admin_code, admin_name, cc, country, zone, population, lat, lon in cities:
        new_ids.add(gid)
        new_countries.add(cc)
        new_names.add((cc, name))
    capitals = {row[0] for row in old_rows if row[7] == "PPLC"}
    for gid, name, admin_code, admin_name, cc, country, zone, population, lat, lon in cities:
        if gid in DROP:
            continue
        if cc in ussr or population >= WORLD_MIN_POPULATION or gid in capitals:
            add(gid, name, admin_code, admin_name, cc, country, zone, population, lat, lon)
    # The older extract fills what the newer one lost: whole territories
    # (Singapore, Macau, Gibraltar ...) and a few capitals (Nouakchott).
    taken_from_old = []
    for row in old_rows:
        gid, name, cc, admin_code, population = row[0], row[1], row[8], row[10], int(row[14])
        if cc in ussr or gid in new_ids:
            continue
        lost_country = cc not in new_countries and (population >= WORLD_MIN_POPULATION or row[7] == "PPLC")
        lost_capital = row[7] == "PPLC" and (cc, name) not in new_names
        if lost_country or lost_capital:
            add(gid, name, admin_code, old_admin1.get(f"{cc}.{admin_code}", ""), cc,
                old_countries.get(cc, cc), row[17], population, float(row[4]), float(row[5]))
            taken_from_old.append(f"{name} ({cc})")

    ids = {p["id"] for p in places}
    for table_name, table in (("RUSSIAN_NAMES", RUSSIAN_NAMES), ("LATIN_NAMES", LATIN_NAMES), ("ZONES", ZONES)):
        errors.extend(f"{table_name}: no place {gid} in the list" for gid in table if gid not in ids)
    errors.extend(f"DROP: no place {gid} in the extract" for gid in DROP if gid not in new_ids)
    # Every place of 15,000 or more in the former USSR, as the extract has them.
    errors.extend(f"{c[1]} ({c[4]}) is missing" for c in cities
                  if c[4] in ussr and c[7] >= 15_000 and c[0] not in ids and c[0] not in DROP)

    # Names.
    latin_only = collections.Counter()
    for p in places:
        gid, cc = p["id"], p["cc"]
        name = RUSSIAN_NAMES.get(gid) or russian(ru.get(gid))
        if name is None:
            if cc in ussr:
                errors.append(f"no Russian name for {p['latin']} ({gid}, {cc}): add it to RUSSIAN_NAMES")
            else:
                latin_only["place"] += 1
            name = p["latin"]
        p["name"] = listable(name)
        p["latin"] = listable(p["latin"])
        key = f"{cc}.{p['admin_code']}"
        if cc in ussr:
            region = REGIONS.get(key)
            if region is None:
                errors.append(f"no Russian name for the region {key} ({p['admin_name']}): add it to REGIONS")
                region = p["admin_name"]
        else:
            region = russian(ru.get(key))
            if region is None:
                region = p["admin_name"]
                if region:
                    latin_only["region of a place"] += 1
            else:
                region = shorten_region(region)
        p["region"] = listable(region)
        country = COUNTRIES.get(cc) or russian(ru.get(cc))
        if country is None:
            errors.append(f"no Russian name for the country {cc}: add it to COUNTRIES")
            country = p["country_latin"]
        p["country"] = listable(country)

    # The extract lists some towns twice a few hundred metres apart
    # (Dzerzhinskiy, Kurakhove): the smaller entry goes.
    def km(a, b):
        return math.hypot(a["lat"] - b["lat"], (a["lon"] - b["lon"]) * math.cos(math.radians(a["lat"]))) * 111.2
    by_name = collections.defaultdict(list)
    for p in places:
        by_name[(p["name"], p["region"], p["country"])].append(p)
    repeated = []
    for group in by_name.values():
        group.sort(key=lambda p: -p["population"])
        for i, p in enumerate(group):
            if any(km(p, q) < 5 for q in group[:i] if q not in repeated):
                repeated.append(p)
    places = [p for p in places if p not in repeated]

    # Zones afresh from the coordinates. The lookup's grid is coarse along
    # borders: a zone of another country there falls back to the extract's
    # own (under its name of today), and a few places were checked by hand.
    tz = Tzdata()
    zones = assign_zones([[p["lat"], p["lon"]] for p in places])
    changed = collections.Counter()
    other_country = []
    kept_by_hand = []
    same_country_changes = []
    for p, found in zip(places, zones):
        source = tz.for_country(p["source_zone"], p["cc"]) or p["source_zone"]
        zone = tz.for_country(found, p["cc"])
        if p["id"] in ZONES:
            kept_by_hand.append(f"{p['latin']} ({p['cc']}): {ZONES[p['id']]}, not {found}")
            zone = ZONES[p["id"]]
        elif zone is None:
            other_country.append(f"{p['latin']} ({p['cc']}): {source}, not {found}")
            zone = source
        elif tz.resolve(zone) != tz.resolve(source):
            same_country_changes.append(f"{p['latin']} ({p['cc']}): {zone}, not {source}")
        if not zone_exists(zone):
            errors.append(f"zone {zone} of {p['latin']} is not in {ZONEINFO}")
        p["zone"] = zone
        if zone != p["source_zone"]:
            changed[f"{p['source_zone']} -> {zone}"] += 1

    # Former names.
    former = collections.defaultdict(list)
    for cc, latin, names in FORMER_NAMES:
        matches = [p for p in places if p["cc"] == cc and p["latin"] == latin]
        matches = [p for p in matches if p["population"] == max(m["population"] for m in matches)]
        if len(matches) != 1:
            errors.append(f"former names {names}: {len(matches)} places named {latin} in {cc}")
            continue
        for n in names:
            if n.casefold() in (matches[0]["name"].casefold(), matches[0]["latin"].casefold()):
                errors.append(f"former name {n} is the current name of {latin}")
            former[matches[0]["id"]].append(n)

    if errors:
        sys.exit("\n".join(errors))

    places.sort(key=lambda p: (-p["population"], p["name"], p["region"], int(p["id"])))

    same = collections.Counter((p["name"], p["region"], p["country"]) for p in places)
    ambiguous = sum(n for n in same.values() if n > 1)
    # One place a line, its fields separated by tabs, inside a raw string
    # literal: readable, a regenerated list diffs line by line, and the
    # program holds it without a pointer to relocate at start.
    rows = []
    for p in places:
        names = former.get(p["id"], [])
        if len(names) > 16:
            sys.exit(f"{p['latin']}: more than the 16 former names places/place_list.cpp reads")
        fields = [p["name"], p["region"], p["country"], p["latin"], number(p["lat"]), number(p["lon"]),
                  p["zone"], str(p["population"]), ";".join(names)]
        for text in fields[:-1] + names:
            if "\t" in text or "\n" in text or f"){DELIMITER}" in text or (text in names and ";" in text):
                sys.exit(f"{p['latin']}: {text!r} would break its line")
        rows.append("\t".join(fields if names else fields[:-1]))  # no tab left at the end
    # In pieces of whole lines, each within the 65,536 characters a compiler
    # must accept in one string literal.
    pieces = [[]]
    size = 0
    for row in rows:
        length = len(row.encode()) + 1
        if size + length > 60_000:
            pieces.append([])
            size = 0
        pieces[-1].append(row)
        size += length
    lines = [
        "// The list of birthplaces. Generated by tools/places/generate_places.py: do not edit.",
        "//",
        "// From GeoNames (https://www.geonames.org/, CC BY 4.0) as Debian packages it:",
        *(f"//   {name} {version}" for name, version in sorted(versions.items())),
        "// Zones assigned from the coordinates with @photostructure/tz-lookup (CC0).",
        '#include "places/place_list.h"',
        "",
        "#include <array>",
        "",
        "namespace korvilen::places::detail {",
        "",
        f"std::size_t PlaceDataLines() noexcept {{ return {len(places)}; }}",
        "",
        f"// {len(places)} places, largest first, one a line: name, region, country, Latin",
        "// name, latitude, longitude, zone, population and, for some, former names",
        "// (separated by ';'), the fields separated by tabs; in pieces of whole",
        "// lines, each within the length a compiler must accept in one literal.",
        "std::span<const std::string_view> PlaceData() noexcept {",
        "    using namespace std::string_view_literals;",
        f"    static constexpr std::array<std::string_view, {len(pieces)}> pieces{{",
    ]
    for piece in pieces:
        lines.append(f'        R"{DELIMITER}(')
        lines.extend(piece)
        lines.append(f'){DELIMITER}"sv,')
    lines += [
        "    };",
        "    return pieces;",
        "}",
        "",
        "}  // namespace korvilen::places::detail",
    ]
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")

    in_ussr = sum(1 for p in places if p["cc"] in ussr)
    print(f"packages: {', '.join(f'{k} {v}' for k, v in sorted(versions.items()))}")
    print(f"{len(places)} places: {in_ussr} in the former USSR, {len(places) - in_ussr} elsewhere")
    print(f"taken from the older extract: {', '.join(taken_from_old)}")
    ours = [p for p in places if p["id"] in RUSSIAN_NAMES]
    print(f"Russian names from our table: {sum(1 for p in ours if p['cc'] in ussr)} in the former USSR, "
          f"{sum(1 for p in ours if p['cc'] not in ussr)} elsewhere")
    print(f"places elsewhere without a Russian name (kept in Latin): {latin_only['place']}")
    print(f"places elsewhere whose region has no Russian name (kept in Latin): {latin_only['region of a place']}")
    print(f"repeated entries left out: {', '.join(p['latin'] + ' (' + p['id'] + ')' for p in repeated)}")
    print(f"places of the same name, region and country: {ambiguous}")
    print(f"former names: {sum(len(v) for v in former.values())}")
    print(f"zones of another country from the lookup, the extract's kept ({len(other_country)}):")
    for line in other_country:
        print(f"  {line}")
    print(f"zones set by hand ({len(kept_by_hand)}):")
    for line in kept_by_hand:
        print(f"  {line}")
    print(f"zones the lookup changed inside the country ({len(same_country_changes)}):")
    for line in same_country_changes:
        print(f"  {line}")
    print(f"zones that differ from the extract's own ({sum(changed.values())}):")
    for change, n in changed.most_common():
        print(f"  {n:5} {change}")
    print(f"wrote {os.path.relpath(args.output, ROOT)}")


if __name__ == "__main__":
    main()
