#!/usr/bin/env bash
# Tries the Windows packages in the build folder given (tools/windows-test.sh calls it, with
# a wine prefix and a display set up): the ZIP holds the executable and the licence texts;
# the installer installs silently under Program Files with a Start-menu entry; the installed
# program shows its window; the uninstaller removes what the installer put there.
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

(cd "$build" && wine "$installed/tharnel-pocken-simulator.exe") &
shows_window() { xwininfo -root -tree | grep -q "\"$title\""; }
wait_for shows_window || fail "the installed program shows no window"
import -window root "$build/windows-program.png"
echo "The installed program shows its window (screenshot: $build/windows-program.png)"
wine taskkill /IM tharnel-pocken-simulator.exe /F >/dev/null 2>&1
wait

# The uninstaller copies itself away and returns at once; its copy does the work.
wine "$installed/Uninstall.exe" /S
gone() { [ ! -e "$installed" ] && [ ! -e "$shortcut" ]; }
wait_for gone || fail "the uninstaller left $(ls -A "$installed" 2>/dev/null | tr '\n' ' ')"
echo "Uninstalled: the folder and the Start-menu entry are gone"
