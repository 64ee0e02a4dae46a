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
  POCKEN_QT_WINDOWS="$(tools/build-qt-windows.sh | tail -n 1)"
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
# One server for all tests, and the prefix set up before them, so that parallel tests do not
# race to create it.
wineserver -p
wine wineboot --init 2>/dev/null

if [ "$preset" = windows-core ]; then
  ctest --preset windows-core
  exit 0
fi

# One virtual display for the window tests and the installer's check.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows
(cd build-windows && cpack -C Release)
xvfb-run -a -s "-screen 0 1280x1024x24" tools/check-windows-packages.sh build-windows
