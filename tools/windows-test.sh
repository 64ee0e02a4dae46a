#!/usr/bin/env bash
# Builds the program for 64-bit Windows with mingw-w64 and runs its tests under wine.
#
#   tools/windows-test.sh        the whole program: Qt for Windows (built once, then reused),
#                                the executable, every test (the window tests against Qt's
#                                windows platform plugin on a virtual display), the NSIS
#                                installer and the ZIP, and the installer tried under wine
#   tools/windows-test.sh core   the model, the save file and the text layer with their
#                                tests, without Qt: a minute or two, part of tools/test.sh
#
# Each run uses a fresh wine prefix in a temporary folder and removes it afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh
# shellcheck source=tools/lib/windows-qt.sh
source tools/lib/windows-qt.sh
# shellcheck source=tools/lib/wine.sh
source tools/lib/wine.sh

scope="${1:-all}"
case "$scope" in
  all) preset=windows ;;
  core) preset=windows-core ;;
  *) echo "usage: tools/windows-test.sh [core]" >&2; exit 2 ;;
esac

tools/install-packages.sh "$preset"
if [ "$preset" = windows ]; then
  use_windows_qt
fi
cmake --workflow --preset "$preset"

wine_fresh_prefix
if [ "$preset" = windows-core ]; then
  wine_boot
  ctest --preset windows-core
  exit 0
fi

# The prefix set up on a virtual display, and its server ended, which puts the registry on
# disk: each window test runs on a display and in a copy of the prefix of its own, made from
# its files (tests/support/on_wine.sh).
wine_on_display bash -c '
  set -euo pipefail
  # wine 8 plays Windows 7 unless told otherwise; the test of the manifest sees Windows 10,
  # the version the program is made for, which tells older versions to undeclared programs.
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\manifest_test.exe" /v Version /d win10 /f \
    >/dev/null 2>&1
  wineserver -k'

# The rest of the run on a virtual display of its own, the installer's check among it.
wine_on_display bash -c '
  set -euo pipefail
  ctest --preset windows
  (cd build-windows && cpack -C Release)
  tools/check-windows-packages.sh build-windows'
