#!/usr/bin/env bash
# Cross-compiles the model, the save file and their tests for 64-bit Windows with mingw-w64
# and runs the tests under wine, in a fresh wine prefix that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh cmake make g++-mingw-w64-x86-64-posix googletest wine wine64

cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKEN_WINDOW=OFF
cmake --build build-mingw --parallel 2

# The prefix and wine's server directory (it follows TMPDIR) live in one temporary directory.
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" TMPDIR="$scratch" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$WINEPREFIX"

# One server for all tests, and the prefix set up before them, so that parallel tests do not
# race to create it.
wineserver -p
wine wineboot --init 2>/dev/null
ctest --test-dir build-mingw --output-on-failure --parallel 2
