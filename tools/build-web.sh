#!/usr/bin/env bash
# Builds the program for the browser (the wasm preset, against Qt for WebAssembly from
# tools/build-qt-wasm.sh) and lays out the folder to serve, build-wasm/site. Prints that
# folder, and only that, on its standard output; the build's progress goes to standard error.
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."

tools/install-packages.sh wasm
POCKEN_QT_WASM="$(tools/build-qt-wasm.sh)"
POCKEN_QT_HOST_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
export POCKEN_QT_WASM POCKEN_QT_HOST_CMAKE_DIR

cmake --preset wasm
cmake --build --preset wasm
rm -rf build-wasm/site
cmake --install build-wasm --prefix build-wasm/site
echo "$PWD/build-wasm/site" >&3
