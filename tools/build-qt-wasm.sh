#!/usr/bin/env bash
# Builds Qt 6 for WebAssembly (static, release, single-threaded, with native WebAssembly
# exceptions and only what the program uses: tools/qt-options/) from Debian 13's own
# qt6-base sources with Debian 13's emscripten and moc, rcc and uic, inside the Debian 13 root
# of tools/debian-root.sh, and installs it into a cache folder outside the checkout. Prints
# that folder, and only that, on its standard output; the build's progress goes to standard
# error. The folder is keyed by the versions of Qt and emscripten and by the configure line; a
# finished build is reused as it is, an interrupted one goes on where it stopped.
#   tools/build-qt-wasm.sh            the Qt
#   tools/build-qt-wasm.sh --dry-run  configures it and prints what ninja would build
set -euo pipefail
exec 3>&1 1>&2
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

mode="${1:-build}"
if [ "${POCKEN_IN_DEBIAN_ROOT:-}" != 1 ]; then
  root_fs="$(tools/debian-root.sh)"
  exec tools/in-debian-root.sh "$root_fs" POCKEN_IN_DEBIAN_ROOT=1 tools/build-qt-wasm.sh \
    "$@" >&3 3>&-
fi

# The browser's Qt must be the very version of the host tools it is built with.
debian_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
version="${debian_version%%+*}"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"

options="$(tools/qt-options.sh wasm)"
mapfile -t configure_options <<<"$options"
options_id="$(printf '%s\n' qt6-base-"$debian_version" emscripten-"$emscripten_version" \
  "${configure_options[@]}" | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tharnel-pocken-simulator"
prefix="$cache/qt-$version-wasm-static-$options_id"

if [ "$mode" = build ] && [ -f "$prefix/.complete" ]; then
  echo "$prefix" >&3
  exit 0
fi

# Qt looks for emscripten in an SDK's layout: a .emscripten file naming the folder, below
# EMSDK, that holds emcc and emscripten's CMake files. Links to Debian's files give it; it
# stays with the installed Qt, whose CMake files read it again when the program is built.
tools/wasm-emsdk.sh "$prefix/emsdk"
export EMSDK="$prefix/emsdk"
# Debian's emscripten runs with Debian's Python and its JavaScript tools with Debian's node
# modules (acorn).
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
# Debian's emscripten comes with its system libraries built and frozen, but not in the
# variants for native WebAssembly exceptions (libc++, libc++abi, libunwind). A copy of that
# cache that emscripten may add to builds them from Debian's sources of them at their first
# use; the installed Qt links to it, and the program's build uses it too.
em_cache="$cache/emscripten-$emscripten_version-cache"
if [ ! -d "$em_cache" ]; then
  rm -rf "$em_cache-copy"
  cp -a /usr/share/emscripten/cache "$em_cache-copy"
  mv "$em_cache-copy" "$em_cache"
fi
ln -sfn "$em_cache" "$EMSDK/cache"
export EM_CACHE="$EMSDK/cache" EM_FROZEN_CACHE=0

work="$cache/qt-$version-wasm-static-$options_id-work"
source_dir="$(tools/fetch-qt-sources.sh "$work" "$debian_version")"

mkdir -p "$work/build"
cd "$work/build"
# Configuring again is cheap and leaves what is built; ninja then goes on where it stopped.
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" -- \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" -G Ninja
if [ "$mode" = --dry-run ]; then
  ninja -n | tail -1 >&3
  exit 0
fi
cmake --build . --parallel "${POCKEN_BUILD_JOBS:-2}"
cmake --install .

# The licence texts of Qt and of the third-party code in its sources, for the page.
"$root/tools/copy-qt-licenses.sh" "$source_dir" "$prefix"

cd /
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix" >&3
