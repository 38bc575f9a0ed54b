#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into a
# scratch root (nothing is installed on this machine), checks its layout,
# metadata and lintian's verdict, then starts the INSTALLED program by its
# desktop entry's command on a virtual X display and clicks through a
# calculation, the help and the about box under strace, to show that the
# program used the installed Qirv.dll and TAVOLKIN.HLP beside itself.
#
# Usage: installed_package.sh CPACK BUILD_DIR
# Exit 77 (skipped) when a tool is missing, except under CI=true, where
# scripts/deps.sh has installed everything and a missing tool is a failure.
set -euo pipefail

if [ "${1:-}" = "--under-display" ]; then
  mode=gui
else
  mode=main
  cpack=${1:?cpack command}
  build=${2:?build directory}
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# ---------------------------------------------------------------------------
# The window part: runs under xvfb-run, with the variables exported below.
# ---------------------------------------------------------------------------
gui() {
  local win about
  # The test presets choose the offscreen platform; here the real X server
  # is wanted, so that xdotool can find and click the windows.
  export QT_QPA_PLATFORM=xcb
  # No session bus: without this, libdbus would start one for the display
  # (dbus-x11) that outlives the test and holds its output open.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  # LeakSanitizer cannot work under ptrace; the other checks of a sanitized
  # build stay on.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

  # Started from a folder that holds decoys: the program must not look there.
  cd "$scratch/cwd"
  # -y names each descriptor's file, so reads can be told apart; -ff keeps
  # each thread in a file of its own, so no call is split across lines.
  strace -ff -y -qq -s 0 -e trace=openat,read -o "$scratch/trace" $exec_command &
  local pid=$!

  win=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Корвилен$' | head -n 1) ||
    fail "the main window did not appear"
  note "main window $win"

  # Windows opened later may cover the main window, which has no window
  # manager to keep them apart here: it is raised before each click.
  # "Произвести расчет" (Button2, 464,12 145×25): the calculation opens the library.
  xdotool windowraise "$win" mousemove --window "$win" 536 24 click 1
  opened() { grep -qhE "openat\(.*\"$1\".* = [0-9]+(<.*>)?$" "$scratch"/trace.* 2>/dev/null; }
  wait_for "$patience" opened "$libdir/Qirv.dll" || fail "the calculation did not open $libdir/Qirv.dll"

  # "Справка" (Button4, 534,244 100×25).
  xdotool windowraise "$win" mousemove --window "$win" 584 256 click 1
  wait_for "$patience" opened "$libdir/TAVOLKIN.HLP" || fail "the help did not open $libdir/TAVOLKIN.HLP"
  timeout "$patience" xdotool search --sync --onlyvisible --name 'правка' >/dev/null ||
    fail "no help window appeared"

  # "О программе" (Button3, 534,276 100×25); its box closes with "OK" (236,164 105×25).
  xdotool windowraise "$win" mousemove --window "$win" 584 288 click 1
  about=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^О программе$' | head -n 1) ||
    fail "the about box did not appear"
  xdotool mousemove --window "$about" 288 176 click 1
  about_gone() { ! xdotool search --onlyvisible --name '^О программе$' >/dev/null; }
  wait_for "$patience" about_gone || fail "the about box did not close with OK"

  # "Выход" (Button1, 534,307 100×25) ends the program.
  xdotool windowraise "$win" mousemove --window "$win" 584 319 click 1
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -lt $((patience * 5)) ] || { kill "$pid"; fail "the program did not end on \"Выход\""; }
    sleep 0.2; waited=$((waited + 1))
  done
  wait "$pid" || fail "the program ended with status $?"
}

if [ "$mode" = gui ]; then
  gui
  exit 0
fi

# ---------------------------------------------------------------------------
# Tools
# ---------------------------------------------------------------------------
missing=()
for tool in dpkg-deb dpkg-shlibdeps lintian file desktop-file-validate appstreamcli xvfb-run xauth xdotool strace; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ "${#missing[@]}" -eq 0 ] && ! strace -f -o /dev/null true 2>/dev/null; then
  missing+=("strace (tracing is not permitted here)")
fi
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "${CI:-}" = true ]; then fail "missing: ${missing[*]} (scripts/deps.sh installs them)"; fi
  echo "Skipped: missing ${missing[*]} (bash scripts/deps.sh installs them)"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvilen-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Sanitized builds start slowly.
patience=60

# ---------------------------------------------------------------------------
# The package
# ---------------------------------------------------------------------------
note "building the package"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/out/korvilen_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one korvilen_*.deb, found: ${debs[*]}"
deb=${debs[0]}
note "$(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = korvilen ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6; do
  [[ ",$depends," =~ [,\ ]$dep[\ ,] ]] || fail "Depends lacks $dep: $depends"
done
# The help's Chinese characters need a CJK font; either of two will do.
[ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-noto-cjk | fonts-wqy-zenhei" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Every entry owned by root; programs 0755, links 0777, other files 0644.
while read -r perms owner _ _ _ path _; do
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case "$perms:$path" in
    d*) [ "$perms" = drwxr-xr-x ] || fail "directory $path is $perms" ;;
    l*) ;;
    -*/korvilen/korvilen | -*/korvilen/korvilen-chart)
      [ "$perms" = -rwxr-xr-x ] || fail "$path is $perms" ;;
    *) [ "$perms" = -rw-r--r-- ] || fail "$path is $perms" ;;
  esac
done < <(dpkg-deb -c "$deb")

# Errors and warnings fail; the package's own overrides are honoured.
note "lintian"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

# ---------------------------------------------------------------------------
# Unpacked into a scratch root
# ---------------------------------------------------------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The program's folder: /usr/lib/korvilen, or the multiarch one when the
# tree was configured with the prefix /usr.
libdir=$(dirname "$(readlink -f "$root/usr/bin/korvilen")")
case $libdir in "$root"/usr/lib/korvilen | "$root"/usr/lib/*-linux-*/korvilen) ;; *) fail "the program lies in $libdir" ;; esac
for command in korvilen korvilen-chart; do
  link=$root/usr/bin/$command
  [ -L "$link" ] || fail "usr/bin/$command is not a link"
  case $(readlink "$link") in /*) fail "usr/bin/$command is an absolute link" ;; esac
  [ "$(readlink -f "$link")" = "$libdir/$command" ] || fail "usr/bin/$command points elsewhere"
done
for companion in Qirv.dll TAVOLKIN.HLP; do
  [ -f "$libdir/$companion" ] || fail "$companion is not beside the program"
  cmp -s "$libdir/$companion" "$build/bin/$companion" || fail "the installed $companion differs from the built one"
done
for f in "$libdir"/korvilen "$libdir"/korvilen-chart; do
  file -b "$f" | grep -q ', stripped' || fail "$f is not stripped"
done

# Both commands name the package's upstream version; the window program does so
# without a display.
version=$(dpkg-deb -f "$deb" Version)
for command in korvilen korvilen-chart; do
  [ "$(DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=xcb "$root/usr/bin/$command" --version)" = "$command ${version%-*}" ] ||
    fail "$command --version does not print $command ${version%-*}"
done

# Manual pages in English and in Russian.
for page in man1/korvilen.1.gz man1/korvilen-chart.1.gz ru/man1/korvilen.1.gz ru/man1/korvilen-chart.1.gz; do
  [ -f "$root/usr/share/man/$page" ] || fail "no manual page $page"
done

# The installed command gives the same chart as the built one.
[ "$("$root/usr/bin/korvilen-chart" --json 15 5 1980 6 2)" = "$("$build/bin/korvilen-chart" --json 15 5 1980 6 2)" ] ||
  fail "the installed korvilen-chart differs from the built one"

# Desktop entry, metadata and icon.
desktop=("$root"/usr/share/applications/*.desktop)
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ "${#desktop[@]}" -eq 1 ] && [ "${#metainfo[@]}" -eq 1 ] || fail "one desktop entry and one metainfo file expected"
desktop-file-validate "${desktop[0]}" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli rejects the metadata"
app_id=$(basename "${desktop[0]}" .desktop)
grep -q "<id>$app_id</id>" "${metainfo[0]}" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "${metainfo[0]}" || fail "metainfo launchable"
icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a $size×$size PNG"
done

# ---------------------------------------------------------------------------
# The installed program, started by the desktop entry's command
# ---------------------------------------------------------------------------
exec_command=$(sed -n 's/^Exec=//p' "${desktop[0]}")
[ "$exec_command" = korvilen ] || fail "unexpected Exec=$exec_command"
mkdir "$scratch/cwd"
printf 'not a library\n' >"$scratch/cwd/Qirv.dll"
printf 'not a help file\n' >"$scratch/cwd/TAVOLKIN.HLP"
export scratch libdir exec_command patience
export PATH="$root/usr/bin:$PATH"

note "starting the installed program under Xvfb"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --under-display ||
  fail "the window run failed"

trace=$scratch/trace.all
cat "$scratch"/trace.* >"$trace"
# Nothing named Qirv.dll or TAVOLKIN.HLP was opened except the installed ones.
if grep -E 'openat\(.*(Qirv\.dll|TAVOLKIN\.HLP)"' "$trace" | grep -vE "\"$libdir/(Qirv\\.dll|TAVOLKIN\\.HLP)\""; then
  fail "the program opened a library or help file other than the installed ones"
fi
# The installed library was read whole, so its contents, not the built-in copy, were used.
size=$(stat -c %s "$libdir/Qirv.dll")
read_bytes=$(grep -E "read\([0-9]+<$libdir/Qirv\\.dll>" "$trace" | sed -E 's/.* = ([0-9]+)$/\1/' |
             awk '{ s += $1 } END { print s + 0 }')
[ "$read_bytes" -eq "$size" ] || fail "read $read_bytes of the $size bytes of the installed Qirv.dll"
grep -qE "read\([0-9]+<$libdir/TAVOLKIN\\.HLP>.* = [1-9][0-9]*$" "$trace" || fail "the installed help file was not read"

note "the installed program read $libdir/Qirv.dll ($size bytes) and $libdir/TAVOLKIN.HLP"
echo "PASS"
