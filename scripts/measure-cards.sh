#!/usr/bin/env bash
# Measures the card index with 10,000 cards under a virtual display: the
# window "Картотека" opened (Ctrl+O to the table painted), a keystroke in its
# search field (to the table repainted), a sort, and a save committed. The
# cards (varied names, groups, notes, dates; a quarter entered as a clock
# time) go into a fresh index in a scratch folder through the import, so
# nothing of the user's is touched.
# Usage: bash scripts/measure-cards.sh [build-dir] [cards]   (default: build-measure 10000)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--under-display" ]; then
  build=$2
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  "$build/bin/cards_timing" "$3" 2>/dev/null
  exit 0
fi

bash scripts/deps.sh
build=${1:-build-measure}
count=${2:-10000}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVILEN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target cards_timing -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$count" >"$work/cards.json" <<'PY'
import json, random, sys
random.seed(19)
first = ["Анна", "Борис", "Вера", "Григорий", "Дарья", "Евгений", "Ёлка", "Жанна", "Зоя", "Игорь", "Ксения", "Лев"]
last = ["Петров", "Сидорова", "Иванов", "Ёлкина", "Смирнов", "Кузнецова", "Попов", "Васильева", "Соколов"]
groups = ["", "Клиенты", "Семья", "Ученики", "Друзья", "Консультации 2023"]
words = "встреча звонок четверг карьера здоровье отношения переезд год удачи столп стихия вода огонь".split()
cards = []
for i in range(int(sys.argv[1])):
    y, m = random.randint(1924, 2007), random.randint(1, 12)
    d = random.randint(1, 28)
    c = {"name": f"{random.choice(first)} {random.choice(last)} {i}",
         "birth": {"day": d, "month": m, "year": y, "hour": random.randint(1, 12), "sex": random.randint(1, 2)},
         "group": random.choice(groups),
         "notes": " ".join(random.choice(words) for _ in range(random.randint(0, 60)))}
    if i % 4 == 0:
        c["clock"] = {"date": f"{y:04d}-{m:02d}-{d:02d}", "time": f"{random.randint(0, 23):02d}:{random.randint(0, 59):02d}",
                      "place": "Самара, Самарская обл., Россия", "zone": "Europe/Samara", "longitude": 50.15, "later": False}
    cards.append(c)
print(json.dumps({"format": "korvilen-cards", "version": 1, "cards": cards}, ensure_ascii=False))
PY
mkdir -p "$work/data"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
XDG_DATA_HOME="$work/data" xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --under-display "$build" "$work/cards.json"
