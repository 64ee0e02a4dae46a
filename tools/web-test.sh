#!/usr/bin/env bash
# Builds the program for the browser with emscripten and tests it.
#
#   tools/web-test.sh core   the model, the save file and the text layer with their tests,
#                            without Qt, run under node: a few minutes, part of tools/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scope="${1:-}"
case "$scope" in
  core) preset=wasm-core ;;
  *) echo "usage: tools/web-test.sh core" >&2; exit 2 ;;
esac

tools/install-packages.sh "$preset"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
