#!/usr/bin/env bash
# Installs what building and testing Korvilen needs on Debian 12, skipping
# what is already there. Run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev           # libFuzzer for the fuzz targets
  xvfb xauth fonts-liberation2       # the window under a virtual display, and its font
  strace xdotool imagemagick         # the no-trace and fault tests drive the real program
  dpkg-dev lintian file              # the Debian package: built, checked,
  desktop-file-utils appstream xdotool  # its desktop files validated, its window clicked
  tzdata                             # charts checked under other time zones; a birth's zone history
  libhowardhinnant-date-dev          # date/tz: reads tzdata for a birth given by clock time
  python3                            # the independent chart model (korvilen-chart sweep)
  qt6-translations-l10n              # Qt's own texts (menus, dialog buttons) in Russian
  dbus-daemon dbus-x11 at-spi2-core  # the accessibility test: a private session bus, the
  gir1.2-atspi-2.0 python3-gi        #   AT-SPI registry, and a screen reader's view of the tree
  fonts-wqy-zenhei                   # the characters the picture tool draws, and the help's
  poppler-utils                      # the saved and printed chart's text read back (pdftotext)
  libsqlite3-dev nlohmann-json3-dev  # the card index: its SQLite file, and its JSON export and import
  man-db groff-base                  # the manual pages checked as man shows them (man --warnings)
)
[ "$#" -gt 0 ] && packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
