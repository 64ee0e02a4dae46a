#!/bin/sh
# Runs a window test, a QTest suite, under wine on a virtual display and in a wine prefix of
# its own, so that window tests run side by side: each has its own wine server, and with it
# its own active window and keyboard focus, and its own screen.
#   on_wine.sh WINE TEST.exe [ARGUMENTS...]
# The prefix is made from the one in WINEPREFIX, set up and with its server ended so that its
# registry is on disk (as tools/windows-test.sh leaves it): drive C's files as hard links where
# both lie on one file system (what wine and the tests write there are new files, in the
# copy's own folders), the registry as copies, which the test's wine server rewrites.
set -eu
wine="$1"
test="$2"
shift 2
template="${WINEPREFIX:?names no wine prefix to copy}"
scratch="$(mktemp -d)"
# wine keeps its server's folder in TMPDIR.
export TMPDIR="$scratch" WINEPREFIX="$scratch/prefix"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
trap 'exit 1' HUP INT TERM
mkdir "$WINEPREFIX"
if [ "$(stat -c %d "$template")" = "$(stat -c %d "$scratch")" ]; then
  cp -al "$template/drive_c" "$WINEPREFIX/"
else
  cp -a "$template/drive_c" "$WINEPREFIX/"
fi
cp -a "$template/dosdevices" "$template/.update-timestamp" "$template"/*.reg "$WINEPREFIX/"

# No window manager runs on the display, and wine is told so: each time it hides a window it
# leaves to a window manager, wine waits two seconds for the window manager's answer. Managing
# its windows itself, as Windows does, wine hides them at once.
# Without a console QTest reports to the debugger alone, which wine keeps to itself: the report
# goes to a file (drive Z is wine's name for /), and from there to the output.
status=0
# shellcheck disable=SC2016 # expanded by the inner shell
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wine="$1"
  shift
  if ! "$wine" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1; then
    echo "on_wine.sh: wine could not set up the prefix" >&2
    exit 1
  fi
  status=0
  "$wine" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
' on_wine "$wine" "$test" -o "Z:$scratch/report.txt,txt" "$@" || status=$?
if [ -f "$scratch/report.txt" ]; then cat "$scratch/report.txt"; fi
exit $status
