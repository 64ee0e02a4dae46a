#!/usr/bin/env bash
# The Windows program's start-up under wine beside a bare Qt window built the same way: the
# start-up probes (the program's form, and a bare window of its size) built for Windows
# against the same Qt, each started in turn on a virtual display in a fresh wine prefix and
# timed from the spawn to its first paint (tools/startup-times.py). Not part of the tests:
# timings need a quiet machine.
#   tools/windows-bench.sh [runs]   (7 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh windows
POCKEN_QT_WINDOWS="$(tools/build-qt-windows.sh)"
POCKEN_QT_HOST_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
export POCKEN_QT_WINDOWS POCKEN_QT_HOST_CMAKE_DIR
cmake --preset windows-bench
cmake --build --preset windows-bench

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" TMPDIR="$scratch" WINEDEBUG=-all RUNS="${1:-7}"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$WINEPREFIX"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  wineserver -p
  wine wineboot --init 2>/dev/null
  probes=build-windows-bench
  # One start of each first, so that neither pays for what wine sets up once.
  tools/startup-times.py 1 wine "$probes/startup_form_probe.exe" -- \
    wine "$probes/startup_bare_probe.exe" >/dev/null
  tools/startup-times.py "$RUNS" wine "$probes/startup_form_probe.exe" -- \
    wine "$probes/startup_bare_probe.exe"'
