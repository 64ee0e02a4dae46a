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
# shellcheck source=tools/lib/qt-build.sh
source tools/lib/qt-build.sh

debian_version="$(qt_debian_version)"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
qt_build_start "$mode" wasm wasm-static qt6-base-"$debian_version" emscripten-"$emscripten_version"

# Qt looks for emscripten in an SDK's layout: a .emscripten file naming the folder, below
# EMSDK, that holds emcc and emscripten's CMake files. Links to Debian's files give it; it
# stays with the installed Qt, whose CMake files read it again when the program is built.
tools/wasm-emsdk.sh "$qt_prefix/emsdk"
export EMSDK="$qt_prefix/emsdk"
# Debian's emscripten runs with Debian's Python and its JavaScript tools with Debian's node
# modules (acorn).
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
# Debian's emscripten comes with its system libraries built and frozen, but not in the
# variants for native WebAssembly exceptions (libc++, libc++abi, libunwind). A copy of that
# cache that emscripten may add to builds them from Debian's sources of them at their first
# use; the installed Qt links to it, and the program's build uses it too.
em_cache="$pocken_cache/emscripten-$emscripten_version-cache"
if [ ! -d "$em_cache" ]; then
  rm -rf "$em_cache-copy"
  cp -a /usr/share/emscripten/cache "$em_cache-copy"
  mv "$em_cache-copy" "$em_cache"
fi
ln -sfn "$em_cache" "$EMSDK/cache"
export EM_CACHE="$EMSDK/cache" EM_FROZEN_CACHE=0

qt_fetch_sources
# shellcheck disable=SC2119 # no CMake arguments of its own
qt_configure
qt_build_finish
