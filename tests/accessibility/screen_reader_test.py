#!/usr/bin/env python3
"""The real program as a screen reader meets it.

Starts, and ends again, everything it needs: a virtual X server (1366 x 768),
a private D-Bus session bus, the AT-SPI bus launcher (which starts the
accessibility bus and the registry), then the program with Qt's accessibility
bridge on. Reads the program's accessible tree through AT-SPI (libatspi, as
Orca does) and drives it from the keyboard (xdotool) as a blind user would:

- the five lists are labelled by their captions and say which part of the
  date they are;
- the date is chosen with the arrow keys, Tab reaches "Произвести расчет",
  Return on it calculates;
- the summary of the chart takes the screen reader's focus: the focus event
  arrives and names the four pillars and the personal element as
  korvilen-chart gives them;
- no two showing objects of the window read alike (name, description and the
  labels that label them);
- the direction picture names the chart's favourable directions;
- Return on the element button opens the element window, whose text is named
  by its element, and Escape closes it;
- Ctrl+D opens the detailed chart, whose cells say their column and row
  before their text, and Escape closes it;
- Ctrl+K saves the chart as a card: the dialog's fields are named and
  labelled, a name typed and Return save it; Ctrl+O opens the card index,
  whose search field takes the focus, whose table's cells say their column
  before their text, whose count is heard, and whose buttons all read apart;
- at a scale factor of 2 the window lies within the screen and "Выход" ends
  the program.

Every process it starts is ended before it exits (the test makes itself the
reaper of orphans, so a bus's activated services cannot outlive it either).

usage: screen_reader_test.py KORVILEN KORVILEN_CHART
Screenshots go to $KORVILEN_SCREENSHOTS when that is set. Exit 77 (skipped)
when a tool is missing, except under CI=true (scripts/deps.sh installs them).
"""

import ctypes
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# Seconds any one wait may take: generous, for a loaded machine and the sanitizers.
PATIENCE = 90
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(why):
    if os.environ.get("CI") == "true":
        print(f"FAIL: {why} (scripts/deps.sh installs it)", file=sys.stderr)
        sys.exit(1)
    print(f"Skipped: {why} (bash scripts/deps.sh installs it)")
    sys.exit(SKIPPED)


for tool in ("Xvfb", "dbus-daemon", "xdotool"):
    if not shutil.which(tool):
        skip(f"{tool} is missing")
if not os.access(LAUNCHER, os.X_OK):
    skip(f"{LAUNCHER} is missing (at-spi2-core)")
try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as e:
    skip(f"the AT-SPI bindings cannot be loaded ({e}; gir1.2-atspi-2.0, python3-gi)")


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


# --------------------------------------------------------------------------
# Processes: started here, ended here, orphans included
# --------------------------------------------------------------------------

PR_SET_CHILD_SUBREAPER = 36


def children_of(pid):
    kids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces.
        fields = stat[stat.rindex(b")") + 2:].split()
        if int(fields[1]) == pid:
            kids.append((int(entry), fields[0].decode()))
    return kids


class Processes:
    def __init__(self, work):
        self.work = work
        self.started = []
        # Orphans of our children (a daemon that forks, a service a bus
        # activates) come to us rather than to init, so we can end them.
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")

    def start(self, name, args, env, **kw):
        log = open(os.path.join(self.work, name + ".log"), "ab")
        p = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, **kw)
        log.close()
        self.started.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.work, name + ".log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def end(self, p, seconds=10):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(seconds)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def end_all(self):
        for _, p in reversed(self.started):
            self.end(p)
        deadline = time.monotonic() + 20
        while True:
            while True:
                try:
                    pid, _ = os.waitpid(-1, os.WNOHANG)
                except ChildProcessError:
                    pid = 0
                if pid == 0:
                    break
            left = children_of(os.getpid())
            if not left:
                return []
            if time.monotonic() > deadline:
                return left
            for pid, _ in left:
                try:
                    os.kill(pid, signal.SIGKILL if time.monotonic() > deadline - 10 else signal.SIGTERM)
                except ProcessLookupError:
                    pass
            time.sleep(0.2)


def read_line_from(fd, seconds):
    """A line written to the pipe `fd` by a starting server."""
    deadline = time.monotonic() + seconds
    data = b""
    os.set_blocking(fd, False)
    while b"\n" not in data:
        check(time.monotonic() < deadline, "a server did not say where it listens")
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.05)
            continue
        check(chunk, "a server ended before saying where it listens")
        data += chunk
    return data.split(b"\n")[0].decode().strip()


# --------------------------------------------------------------------------
# AT-SPI: waiting, reading
# --------------------------------------------------------------------------


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            value = probe()
        except GLib.Error:
            value = None
        if value:
            return value
        check(time.monotonic() < deadline, f"timed out waiting for {what}")
        time.sleep(0.05)


def children(acc):
    acc.clear_cache()
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def showing(acc):
    return acc.get_state_set().contains(Atspi.StateType.SHOWING)


def labelled_by(acc):
    names = []
    for relation in acc.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def reading(acc):
    """All a screen reader says of an object, but its role."""
    return (acc.get_name(), acc.get_description(), tuple(labelled_by(acc)))


class Focus:
    """Every object that gains the screen reader's focus, in order."""

    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self._seen)
        self.listener.register("object:state-changed:focused")

    def _seen(self, event):
        if event.detail1 == 1:
            self.events.append((event.type, event.source.get_name(), event.source.get_role()))

    def wait(self, what, predicate, since=0):
        def probe():
            for e in self.events[since:]:
                if predicate(e):
                    return e
            return None

        return wait_for(what, probe)


# --------------------------------------------------------------------------
# The session
# --------------------------------------------------------------------------


class Desktop:
    def __init__(self, procs, work):
        self.procs = procs
        self.work = work
        r, w = os.pipe()
        procs.start("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                    dict(os.environ), pass_fds=(w,))
        os.close(w)
        self.display = ":" + read_line_from(r, PATIENCE)
        os.close(r)

        r, w = os.pipe()
        bus_env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        procs.start("session-bus", ["dbus-daemon", "--session", "--nofork", f"--print-address={w}"],
                    bus_env, pass_fds=(w,))
        os.close(w)
        self.bus = read_line_from(r, PATIENCE)
        os.close(r)

        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        self.data = os.path.join(work, "data")  # the card index goes here
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.bus,
                        XDG_RUNTIME_DIR=runtime, HOME=work, XDG_DATA_HOME=self.data)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        procs.start("at-spi-bus", [LAUNCHER, "--launch-immediately"], self.env)
        connection = Gio.DBusConnection.new_for_address_sync(
            self.bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

        def launcher_ready():
            reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                         Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]

        wait_for("the accessibility bus", launcher_ready)
        connection.close_sync(None)
        # This process reads the tree through the same buses.
        os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.bus, XDG_RUNTIME_DIR=runtime)
        Atspi.init()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=PATIENCE)

    def keys(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def x_window(self, title):
        def probe():
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$").stdout.split()
            return found[0] if found else None

        return wait_for(f"the X window {title}", probe)

    def focus_x_window(self, title):
        self.xdotool("windowfocus", "--sync", self.x_window(title))

    def screenshot(self, name):
        shots = os.environ.get("KORVILEN_SCREENSHOTS")
        if shots and shutil.which("import"):
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], env=self.env,
                           timeout=PATIENCE, check=False)


class Program:
    def __init__(self, desktop, korvilen, scale=1):
        self.desktop = desktop
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_SCALE_FACTOR=str(scale),
                   # LeakSanitizer (an asan build) would blame the libraries' own
                   # allocations at exit; the other checks stay on.
                   ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
        self.name = f"korvilen-scale{scale}"
        self.process = desktop.procs.start(self.name, [korvilen], env, cwd=desktop.work)
        self.app = wait_for("the program in the accessibility tree", self._find_app)
        self.frame = self.window("Корвилен")

    def _find_app(self):
        check(self.process.poll() is None, f"the program ended: {self.desktop.procs.log(self.name)}")
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for app in children(desktop):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def window(self, title):
        def probe():
            for w in children(self.app):
                if w.get_name() == title and showing(w):
                    return w
            return None

        return wait_for(f"the window {title}", probe)

    def window_gone(self, title):
        def probe():
            return all(not (w.get_name() == title and showing(w)) for w in children(self.app))

        wait_for(f"the window {title} to close", probe)

    def end_with_exit_button(self):
        exit_button = find(self.frame, lambda a: a.get_role() == Atspi.Role.PUSH_BUTTON and a.get_name() == "Выход")
        exit_button.do_action(0)
        try:
            code = self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            raise Failure('"Выход" did not end the program')
        check(code == 0, f"the program ended with status {code}: {self.desktop.procs.log(self.name)}")


def find(root, predicate):
    """The first object under `root` (depth first) that matches."""
    stack = [root]
    while stack:
        acc = stack.pop(0)
        if acc is None:
            continue
        if predicate(acc):
            return acc
        stack[0:0] = children(acc)
    raise Failure("not found in the tree")


# --------------------------------------------------------------------------
# The checks
# --------------------------------------------------------------------------

# Letters of the compass as korvilen-chart writes them: first letters of the
# parts of the Russian word ("юго-восток" -> "ЮВ").
def letters(word):
    return "".join(part[0].upper() for part in word.split("-"))


def spoken(label):
    """How a stem or branch label is heard: "Гэн (7) - ЯМ" as "Гэн, 7, ян-Металл"."""
    m = re.fullmatch(r"(\S+) \((\d+)\) - ([ЯИ])([ДОЗМВ])", label)
    if not m:
        return label
    elements = {"Д": "Дерево", "О": "Огонь", "З": "Земля", "М": "Металл", "В": "Вода"}
    return f"{m[1]}, {m[2]}, {'ян' if m[3] == 'Я' else 'инь'}-{elements[m[4]]}"


def expected_chart(chart, args):
    as_json = json.loads(subprocess.run([chart, "--json", *args], capture_output=True, text=True,
                                        check=True).stdout)
    as_text = subprocess.run([chart, *args], capture_output=True, text=True, check=True).stdout
    good = re.search(r"Благоприятные направления: (.*)", as_text).group(1).strip()
    return as_json["widgets"], good.split(", ")


def main_window_by_keyboard(desktop, korvilen, chart):
    focus = Focus()
    program = Program(desktop, korvilen)
    frame = program.frame

    # The five lists, in the tree's order: captions and what part they are.
    lists = [a for a in children(frame) if a.get_role() == Atspi.Role.COMBO_BOX]
    check([(labelled_by(a), a.get_description()) for a in lists] ==
          [(["Дата рождения:"], "день"), ([], "месяц"), ([], "год"), (["Время рождения:"], ""), (["Пол:"], "")],
          f"the lists read {[(labelled_by(a), a.get_name(), a.get_description()) for a in lists]}")
    names = [a.get_name() for a in children(frame)]
    check(names[0] == "Дата рождения:" and names.index("Стихия личности:") < names.index("Возраст"),
          f"the tree is not in reading order: {names[:12]} ... {names[-8:]}")

    # 15 мая 1980, 9:00—11:00, Ж; then Return on "Произвести расчет".
    desktop.focus_x_window("Корвилен")
    focus.wait("the first list to take the focus", lambda e: e[2] == Atspi.Role.COMBO_BOX)
    desktop.keys(*["Down"] * 14, "Tab", *["Down"] * 4, "Tab", *["Down"] * 56, "Tab", *["Down"] * 5,
                 "Tab", "Tab", "Tab", "Down", "shift+Tab")
    before = len(focus.events)
    focus.wait("the calculate button to take the focus",
               lambda e: e[1] == "Произвести расчет" and e[2] == Atspi.Role.PUSH_BUTTON)
    for a in lists:
        a.clear_cache()
    check([a.get_name() for a in lists] == ["15", "мая", "1980", "9:00—11:00", "Ж"],
          f"the lists show {[a.get_name() for a in lists]}")
    desktop.keys("Return")
    event = focus.wait("the summary of the chart to take the focus",
                       lambda e: e[1].startswith("Расчет готов."), since=before)
    print(f"announced: {event[0]} on a {event[2].value_nick}: {event[1]}")
    widgets, favourable = expected_chart(chart, ["15", "5", "1980", "6", "2"])
    for w in ("Label_YSolarGan", "Label_YSolarZhi", "Label_Mgan", "Label_Mzhi", "Label_DayGan", "Label_DayZhi",
              "Label_HourGan", "Label_HourZhi", "Label_Element", "Label_Elstad"):
        said = spoken(widgets[w]["text"])
        check(said in event[1], f"the summary lacks {w} \"{said}\": {event[1]}")
    year_stem = find(frame, lambda a: a.get_role() == Atspi.Role.LABEL and
                     a.get_description() == "Год — небесный ствол")
    check(year_stem.get_name() == spoken(widgets["Label_YSolarGan"]["text"]),
          f"the year's stem is heard as \"{year_stem.get_name()}\"")
    desktop.screenshot("scale1-chart")

    # No two showing objects read alike.
    seen = {}
    for acc in children(frame):
        if not showing(acc):
            continue
        r = reading(acc)
        check(r not in seen, f"two objects read alike: {r}")
        seen[r] = acc
    check(len(seen) >= 80, f"only {len(seen)} objects show after a calculation")

    # The direction picture says the chart's favourable directions in words.
    picture = find(frame, lambda a: a.get_role() == Atspi.Role.IMAGE and
                   a.get_description() == "Благоприятные и неблагоприятные направления")
    words = re.match(r"Благоприятные направления: 1 — ([а-я-]+), 2 — ([а-я-]+), 3 — ([а-я-]+), 4 — ([а-я-]+)\.",
                     picture.get_name())
    check(words and [letters(w) for w in words.groups()] == favourable,
          f"the direction picture says \"{picture.get_name()}\", korvilen-chart {favourable}")

    # Tab on to the element button (past the sex list), Return opens the
    # element window; Escape closes it.
    since = len(focus.events)
    desktop.keys("Tab", "Tab")
    button = focus.wait("the element button to take the focus",
                        lambda e: e[1].startswith("Описание стихии: "), since=since)
    element = button[1].removeprefix("Описание стихии: ")
    check(element.upper() == widgets["Label_Element"]["text"], f"the element button names {element}")
    desktop.keys("Return")
    window = program.window(element)
    memo = find(window, lambda a: a.get_role() == Atspi.Role.TEXT)
    check(memo.get_name() == f"Описание стихии: {element}", f"the element text is named {memo.get_name()}")
    check(memo.get_text(0, -1).startswith(element), "the element window shows another text")
    desktop.screenshot("scale1-element")
    desktop.focus_x_window(element)
    desktop.keys("Escape")
    program.window_gone(element)

    detailed_chart(desktop, program, chart)
    card_index(desktop, program, focus, chart)

    program.end_with_exit_button()
    return event


def detailed_chart(desktop, program, chart):
    """Ctrl+D opens the detailed chart, named by whose chart it is; each cell
    says its column and row before its text, as korvilen-chart --extended gives
    it; Escape closes it."""
    extended = json.loads(subprocess.run([chart, "--json", "--extended", "15", "5", "1980", "6", "2"],
                                         capture_output=True, text=True, check=True).stdout)["extended"]
    desktop.focus_x_window("Корвилен")
    desktop.keys("ctrl+d")
    title = "Подробная карта — 15 мая 1980, 9:00—11:00, женщина"
    window = program.window(title)
    table = find(window, lambda a: a.get_role() == Atspi.Role.TABLE)
    day = extended["pillars"]["day"]
    stage = f"{day['ru']['stage']} ({day['stage']})"
    row = 3  # the stage of life, under the stem with its god, the branch and the hidden stems
    cell = Atspi.Table.get_accessible_at(table, row, 1)
    check(cell.get_name() == f"ДЕНЬ, Стадия жизни ствола дня (十二长生): {stage}",
          f"the day's stage cell reads \"{cell.get_name()}\"")
    check(cell.get_description() == "Столбец: ДЕНЬ; строка: Стадия жизни ствола дня (十二长生)",
          f"the day's stage cell is described as \"{cell.get_description()}\"")
    luck = extended["luck_start"]
    start = find(window, lambda a: a.get_name().startswith("Начало столпов удачи по дням: "))
    check(f"— {luck['ru']} (возраст в главном окне:" in start.get_name(), f"the luck start reads \"{start.get_name()}\"")
    desktop.screenshot("scale1-detailed-chart")
    desktop.focus_x_window(title)
    desktop.keys("Escape")
    program.window_gone(title)


def card_index(desktop, program, focus, chart):
    """Ctrl+K saves the chart on screen as a card, Ctrl+O shows it in the card
    index; both windows as a screen reader reads them."""
    desktop.focus_x_window("Корвилен")
    since = len(focus.events)
    desktop.keys("ctrl+k")
    dialog = program.window("Сохранить в картотеку")
    focus.wait("the card's name field to take the focus", lambda e: e[1] == "Имя", since=since)
    for name, label in (("Имя", "Имя:"), ("Группа", "Группа:"), ("Заметки", "Заметки:")):
        field = find(dialog, lambda a, n=name: a.get_name() == n and a.get_role() != Atspi.Role.LABEL)
        check(labelled_by(field) == [label], f"the card's field {name} is labelled by {labelled_by(field)}")
        check(name == "Заметки" or field.get_description(), f"the card's field {name} has no description")
    desktop.screenshot("scale1-card-dialog")
    desktop.focus_x_window("Сохранить в картотеку")
    desktop.xdotool("type", "--delay", "40", "Anna")
    desktop.keys("Return")
    program.window_gone("Сохранить в картотеку")
    listed = subprocess.run([chart, "--cards"], env=dict(os.environ, XDG_DATA_HOME=desktop.data),
                            capture_output=True, text=True, check=True).stdout.splitlines()
    check(len(listed) == 1 and json.loads(listed[0])["name"] == "Anna", f"korvilen-chart --cards lists {listed}")

    desktop.focus_x_window("Корвилен")
    since = len(focus.events)
    desktop.keys("ctrl+o")
    window = program.window("Картотека")
    focus.wait("the search field to take the focus",
               lambda e: e[1] == "Поиск" and e[2] == Atspi.Role.TEXT, since=since)
    search = find(window, lambda a: a.get_name() == "Поиск" and a.get_role() == Atspi.Role.TEXT)
    check(labelled_by(search) == ["Поиск:"], f"the search field is labelled by {labelled_by(search)}")
    table = find(window, lambda a: a.get_role() == Atspi.Role.TABLE)
    check(table.get_name() == "Карточки" and table.get_description().startswith("Карточек: 1."),
          f"the table reads \"{table.get_name()}\", \"{table.get_description()}\"")
    line = subprocess.run([chart, "--card", "Anna"], env=dict(os.environ, XDG_DATA_HOME=desktop.data),
                          capture_output=True, text=True, check=True).stdout.splitlines()[0]
    date, hour, sex = line.removeprefix("Карточка: Anna — ").split(", ")
    cells = [Atspi.Table.get_accessible_at(table, 0, c).get_name() for c in range(4)]
    check(cells == ["Имя: Anna", f"Дата рождения: {date}", f"Время рождения: {hour}", f"Пол: {sex}"],
          f"the card's row reads {cells}")
    count = find(window, lambda a: a.get_role() == Atspi.Role.LABEL and "Карточек" in a.get_name())
    check(count.get_name() == "Карточек: 1", f"the count is heard as \"{count.get_name()}\"")
    seen = {}
    for acc in children(window):
        if showing(acc):
            r = reading(acc)
            check(r[0] and r not in seen, f"an unnamed object, or two that read alike: {r}")
            seen[r] = acc
    desktop.screenshot("scale1-cards")
    desktop.focus_x_window("Картотека")
    desktop.keys("Escape")
    program.window_gone("Картотека")


def small_screen(desktop, korvilen):
    program = Program(desktop, korvilen, scale=2)
    extents = program.frame.get_extents(Atspi.CoordType.SCREEN)
    check(extents.x >= 0 and extents.y >= 0 and extents.x + extents.width <= 1366 and
          extents.y + extents.height <= 768, f"the window lies at {extents.x},{extents.y} "
                                             f"{extents.width}x{extents.height}, beyond the screen")
    calculate = find(program.frame, lambda a: a.get_name() == "Произвести расчет")
    calculate.do_action(0)
    wait_for("the chart at scale 2",
             lambda: find(program.frame, lambda a: a.get_description() == "Столп удачи 1 — возраст")
             .get_state_set().contains(Atspi.StateType.SHOWING))
    desktop.screenshot("scale2-chart")
    program.end_with_exit_button()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    korvilen, chart = (os.path.abspath(a) for a in sys.argv[1:3])
    work = tempfile.mkdtemp(prefix="korvilen-a11y.")
    procs = Processes(work)
    status = 0
    try:
        desktop = Desktop(procs, work)
        main_window_by_keyboard(desktop, korvilen, chart)
        small_screen(desktop, korvilen)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        for name, _ in procs.started:
            log = procs.log(name).strip()
            if log:
                print(f"--- {name}:\n{log[-3000:]}", file=sys.stderr)
        status = 1
    finally:
        left = procs.end_all()
        shutil.rmtree(work, ignore_errors=True)
    if left:
        print(f"FAIL: processes left behind: {left}", file=sys.stderr)
        status = 1
    if status == 0:
        print("PASS")
    return status


if __name__ == "__main__":
    sys.exit(main())
