#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (static, release: Core, Gui, Widgets, Test and the windows
# platform plugin) from Debian's own qt6-base sources, with the host's moc, rcc and uic, and
# installs it into a cache folder outside the checkout. Prints that folder, and only that,
# on its standard output; the build's progress goes to standard error. A folder that holds
# a finished build is reused as it is; delete it to build afresh.
#   tools/build-qt-windows.sh            the Qt
#   tools/build-qt-windows.sh --dry-run  configures it and prints what ninja would build
set -euo pipefail
exec 3>&1 1>&2
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/lib/qt-build.sh
source "$root/tools/lib/qt-build.sh"

mode="${1:-build}"
"$root/tools/install-packages.sh" qt-windows

qt_build_start "$mode" windows mingw-w64-static
qt_fetch_sources

# The build folder keeps the toolchain's path, so it gets a copy of its own: a build that
# another checkout started goes on after that checkout is gone. A build folder set up with
# a toolchain elsewhere cannot be pointed at this one, and starts afresh.
toolchain="$qt_work/mingw-w64-x86_64-compilers.cmake"
cmp -s "$root/cmake/mingw-w64-x86_64-compilers.cmake" "$toolchain" ||
  cp "$root/cmake/mingw-w64-x86_64-compilers.cmake" "$toolchain"
configured="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$qt_work/build/CMakeCache.txt" 2>/dev/null || true)"
[ "$configured" = "$toolchain" ] || rm -rf "$qt_work/build"
qt_configure -DCMAKE_TOOLCHAIN_FILE="$toolchain"
qt_build_finish
