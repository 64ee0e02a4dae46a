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

mode="${1:-build}"
"$root/tools/install-packages.sh" qt-windows

# The Windows Qt must be the very version of the host tools it is built with.
debian_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
version="${debian_version%%+*}"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"

options="$("$root/tools/qt-options.sh" windows)"
mapfile -t configure_options <<<"$options"
options_id="$(printf '%s\n' "${configure_options[@]}" | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tharnel-pocken-simulator"
prefix="$cache/qt-$version-mingw-w64-static-$options_id"

if [ "$mode" = build ] && [ -f "$prefix/.complete" ]; then
  echo "$prefix" >&3
  exit 0
fi

# A build that was interrupted goes on where it stopped.
work="$cache/qt-$version-mingw-w64-static-$options_id-work"
source_dir="$("$root/tools/fetch-qt-sources.sh" "$work" "$debian_version")"

# The build folder keeps the toolchain's path, so it gets a copy of its own: a build that
# another checkout started goes on after that checkout is gone. A build folder set up with
# a toolchain elsewhere cannot be pointed at this one, and starts afresh.
toolchain="$work/mingw-w64-x86_64-compilers.cmake"
cmp -s "$root/cmake/mingw-w64-x86_64-compilers.cmake" "$toolchain" ||
  cp "$root/cmake/mingw-w64-x86_64-compilers.cmake" "$toolchain"
configured="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$work/build/CMakeCache.txt" 2>/dev/null || true)"
[ "$configured" = "$toolchain" ] || rm -rf "$work/build"
mkdir -p "$work/build"
cd "$work/build"
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" -G Ninja
if [ "$mode" = --dry-run ]; then
  ninja -n | tail -1 >&3
  exit 0
fi
cmake --build . --parallel "${POCKEN_BUILD_JOBS:-2}"
cmake --install .

# The licence texts of Qt and of the third-party code in its sources, for the installer.
"$root/tools/copy-qt-licenses.sh" "$source_dir" "$prefix"

cd /
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix" >&3
