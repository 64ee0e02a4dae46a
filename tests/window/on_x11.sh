#!/bin/sh
# Runs a window test against Qt's X11 platform on a virtual display of its own, a screen of
# the size given, with no window manager or with openbox running first:
#   on_x11.sh none|openbox WIDTHxHEIGHT TEST [ARGUMENTS...]
set -eu
manager="$1"
screen="$2"
shift 2
exec xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
  manager="$1"
  shift
  if [ "$manager" = openbox ]; then
    openbox --sm-disable &
    manager_pid=$!
    # openbox says it manages the screen by a window named on the root window.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
      tries=$((tries + 1))
      [ "$tries" -lt 100 ] || { echo "openbox did not start" >&2; exit 1; }
      sleep 0.1
    done
  fi
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  [ "$manager" = openbox ] && kill "$manager_pid"
  exit $status
' on_x11 "$manager" "$@"
