#!/usr/bin/env bash
# Builds Qt 6 for WebAssembly (static, release, with asyncify so that modal dialogs wait:
# Core, Gui, Widgets, Test and the wasm platform plugin) from Debian's own qt6-base sources
# with Debian's emscripten and the host's moc, rcc and uic, and installs it into a cache
# folder outside the checkout. Prints that folder, and only that, on its standard output;
# the build's progress goes to standard error. A folder that holds a finished build is
# reused as it is; delete it to build afresh.
set -euo pipefail
exec 3>&1 1>&2
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/tools/install-packages.sh" qt-wasm

# The browser's Qt must be the very version of the host tools it is built with.
debian_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
version="${debian_version%%+*}"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"

configure_options=(
  -static -release -platform linux-g++ -xplatform wasm-emscripten
  -qt-host-path /usr -device-option QT_EMSCRIPTEN_ASYNCIFY=1
  -nomake examples -nomake tests
  -no-feature-thread -no-dbus -no-icu -no-zstd
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml
)
options_id="$(printf '%s\n' emscripten-"$emscripten_version" "${configure_options[@]}" |
  sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tharnel-pocken-simulator"
prefix="$cache/qt-$version-wasm-static-$options_id"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix" >&3
  exit 0
fi

# Qt looks for emscripten in an SDK's layout: a .emscripten file naming the folder, below
# EMSDK, that holds emcc and emscripten's CMake files. Links to Debian's files give it; it
# stays with the installed Qt, whose CMake files read it again when the program is built.
"$root/tools/wasm-emsdk.sh" "$prefix/emsdk"
export EMSDK="$prefix/emsdk"
# Debian's emscripten runs with Debian's Python and its JavaScript tools with Debian's node
# modules (acorn), whatever else the PATH offers.
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# A build that was interrupted goes on where it stopped.
work="$cache/qt-$version-wasm-static-$options_id-work"
source_dir="$("$root/tools/fetch-qt-sources.sh" "$work" "$debian_version")"

mkdir -p "$work/build"
cd "$work/build"
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" -- \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" -G Ninja
cmake --build . --parallel 2
cmake --install .

# The licence texts of Qt and of the third-party code in its sources, for the page.
"$root/tools/copy-qt-licenses.sh" "$source_dir" "$prefix"

cd /
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix" >&3
