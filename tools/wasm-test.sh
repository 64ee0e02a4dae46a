#!/usr/bin/env bash
# Builds the program for the browser with emscripten and tests it.
#
#   tools/wasm-test.sh        the whole program: Qt for WebAssembly (built once, then reused),
#                             the page, and the program served on 127.0.0.1 and driven in
#                             headless Chromium (tests/web/), screenshots in build-wasm/shots/
#   tools/wasm-test.sh core   the model, the save file and the text layer with their tests,
#                             without Qt, run under node: about two minutes, part of tools/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

scope="${1:-all}"
case "$scope" in
  all) ;;
  core)
    tools/install-packages.sh wasm-core
    cmake --workflow --preset wasm-core
    exit 0
    ;;
  *) echo "usage: tools/wasm-test.sh [core]" >&2; exit 2 ;;
esac

site="$(tools/build-wasm.sh)"
rm -rf build-wasm/shots
tests/web/run.sh "$site" "$PWD/build-wasm/shots"
