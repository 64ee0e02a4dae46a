#!/usr/bin/env bash
# Tries the Windows packages in the build folder given (tools/windows-test.sh calls it, with
# a wine prefix and a display set up): the ZIP holds the executable and the licence texts;
# the installer installs silently under Program Files with a Start-menu entry; the installed
# program shows its painted window; the uninstaller removes what the installer put there.
set -euo pipefail
build="$1"
title="Tharnel-Pocken-Simulator"

fail() {
  echo "check-windows-packages: $*" >&2
  exit 1
}

# Waits up to a minute for a command to succeed.
wait_for() {
  for _ in $(seq 60); do
    "$@" && return 0
    sleep 1
  done
  return 1
}

zip="$(ls "$build"/tharnel-pocken-simulator-*-win64.zip)"
installer="$(ls "$build"/tharnel-pocken-simulator-*-win64.exe)"

listing="$(unzip -Z1 "$zip")"
for member in tharnel-pocken-simulator.exe LICENSE.txt licenses/qt/GPL-3.0-only.txt \
  licenses/qt/3rdparty/freetype/LICENSE.txt licenses/mingw-w64/COPYRIGHT.txt; do
  grep -q "/$member\$" <<<"$listing" || fail "the ZIP lacks $member"
done
echo "ZIP: $(grep -c . <<<"$listing") entries, the executable and the licence texts among them"

wine "$installer" /S
installed="$WINEPREFIX/drive_c/Program Files/$title"
wait_for test -f "$installed/tharnel-pocken-simulator.exe" || fail "nothing installed in $installed"
shortcut="$(find "$WINEPREFIX/drive_c" -path "*Start Menu*" -name "$title.lnk" | head -n 1)"
[ -n "$shortcut" ] || fail "no Start-menu entry"
echo "Installed: $installed, Start-menu entry $shortcut"

# The window as the user sees it: mapped, and painted with the form's grey (the system's
# 3D-light colour) around a string grid whose data cells lie on the system's window colour,
# at the places the form gives them (inside the window: 30,30 is the form; 250,134 a data
# cell of the patient grid; 858,334 one of the band grid).
system_colour() {
  wine reg query 'HKCU\Control Panel\Colors' /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { printf "#%02X%02X%02X\n", $3, $4, $5 }'
}
form_grey="$(system_colour ButtonLight)"
cell_colour="$(system_colour Window)"
[ -n "$form_grey" ] && [ -n "$cell_colour" ] || fail "wine reports no system colours"
screenshot="$build/windows-program.png"
pixel() { convert "$screenshot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
shows_window() {
  local window
  window="$(xwininfo -root -tree | grep "\"$title\"" | awk '{ print $1 }' | head -n 1)"
  [ -n "$window" ] || return 1
  xwininfo -id "$window" | grep -q 'Map State: IsViewable' || return 1
  import -window "$window" "$screenshot" 2>/dev/null || return 1
  [ "$(pixel 30 30)" = "$form_grey" ] && [ "$(pixel 250 134)" = "$cell_colour" ] &&
    [ "$(pixel 858 334)" = "$cell_colour" ]
}
(cd "$build" && wine "$installed/tharnel-pocken-simulator.exe") &
wait_for shows_window ||
  fail "the installed program shows no painted window (last screenshot: $screenshot)"
echo "The installed program shows its window, the form's grey $form_grey and the grids'" \
  "cells $cell_colour where the form puts them (screenshot: $screenshot)"
wine taskkill /IM tharnel-pocken-simulator.exe /F >/dev/null 2>&1
wait

# The uninstaller copies itself away and returns at once; its copy does the work.
wine "$installed/Uninstall.exe" /S
gone() { [ ! -e "$installed" ] && [ ! -e "$shortcut" ]; }
wait_for gone || fail "the uninstaller left $(ls -A "$installed" 2>/dev/null | tr '\n' ' ')"
echo "Uninstalled: the folder and the Start-menu entry are gone"
