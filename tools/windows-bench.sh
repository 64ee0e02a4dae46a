#!/usr/bin/env bash
# The Windows program's start-up under wine beside a bare Qt window built the same way: the
# start-up probes (the program's form, and a bare window of its size) built for Windows
# against the same Qt, each started in turn on a virtual display in a fresh wine prefix and
# timed from the spawn to its first paint (tools/startup-times.py). Not part of the tests:
# timings need a quiet machine.
#   tools/windows-bench.sh [runs]   (7 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh
# shellcheck source=tools/lib/windows-qt.sh
source tools/lib/windows-qt.sh
# shellcheck source=tools/lib/wine.sh
source tools/lib/wine.sh

tools/install-packages.sh windows
use_windows_qt
cmake --workflow --preset windows-bench

wine_fresh_prefix
# shellcheck disable=SC2016 # expanded by the inner shell
wine_on_display bash -c '
  set -euo pipefail
  runs="$1" probes=build-windows-bench
  # One start of each first, so that neither pays for what wine sets up once.
  tools/startup-times.py 1 wine "$probes/startup_form_probe.exe" -- \
    wine "$probes/startup_bare_probe.exe" >/dev/null
  tools/startup-times.py "$runs" wine "$probes/startup_form_probe.exe" -- \
    wine "$probes/startup_bare_probe.exe"' windows-bench "${1:-7}"
