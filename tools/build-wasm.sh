#!/usr/bin/env bash
# Builds the program for the browser (the wasm preset, against Qt for WebAssembly from
# tools/build-qt-wasm.sh, inside the Debian 13 root that Qt is built in) and lays out the
# folder to serve, build-wasm/site. The page's PNG icons are rendered here, outside that root
# (tools/wasm-icons.sh, into build-wasm-icons/). Prints that folder, and only that, on its standard output;
# the build's progress goes to standard error.
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh
# shellcheck source=tools/lib/qt-host.sh
source tools/lib/qt-host.sh

if [ "${POCKEN_IN_DEBIAN_ROOT:-}" != 1 ]; then
  tools/install-packages.sh wasm
  qt="$(tools/build-qt-wasm.sh)"
  root_fs="$(tools/debian-root.sh)"
  tools/wasm-icons.sh build-wasm-icons
  exec tools/in-debian-root.sh "$root_fs" POCKEN_IN_DEBIAN_ROOT=1 POCKEN_QT_WASM="$qt" \
    POCKEN_WEB_ICONS="$PWD/build-wasm-icons" tools/build-wasm.sh >&3 3>&-
fi

POCKEN_QT_HOST_CMAKE_DIR="$(qt_host_cmake_dir)"
export POCKEN_QT_HOST_CMAKE_DIR
# A build folder set up against another Qt cannot be pointed at this one.
configured="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' build-wasm/CMakeCache.txt 2>/dev/null || true)"
[ "$configured" = "$POCKEN_QT_WASM/lib/cmake/Qt6/qt.toolchain.cmake" ] || rm -rf build-wasm

cmake --workflow --preset wasm
rm -rf build-wasm/site
cmake --install build-wasm --prefix build-wasm/site
echo "$PWD/build-wasm/site" >&3
