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

scope="${1:-all}"
case "$scope" in
  all) preset=windows ;;
  core) preset=windows-core ;;
  *) echo "usage: tools/windows-test.sh [core]" >&2; exit 2 ;;
esac

tools/install-packages.sh "$preset"
if [ "$preset" = windows ]; then
  POCKEN_QT_WINDOWS="$(tools/build-qt-windows.sh)"
  POCKEN_QT_HOST_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
  export POCKEN_QT_WINDOWS POCKEN_QT_HOST_CMAKE_DIR
fi

cmake --preset "$preset"
cmake --build --preset "$preset"

# The prefix and wine's server folder (it follows TMPDIR) live in one temporary folder.
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" TMPDIR="$scratch" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$WINEPREFIX"

if [ "$preset" = windows-core ]; then
  # One server for all tests, and the prefix set up before them, so that parallel tests do
  # not race to create it.
  wineserver -p
  wine wineboot --init 2>/dev/null
  ctest --preset windows-core
  exit 0
fi

# The whole run on one virtual display, the prefix's set-up included: wine's desktop
# process starts with it and must know the display, or later windows cannot be created.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  wineserver -p
  wine wineboot --init 2>/dev/null
  # wine 8 plays Windows 7 unless told otherwise; the test of the manifest sees Windows 10,
  # the version the program is made for, which tells older versions to undeclared programs.
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\manifest_test.exe" /v Version /d win10 /f \
    >/dev/null 2>&1
  ctest --preset windows
  (cd build-windows && cpack -C Release)
  tools/check-windows-packages.sh build-windows'
