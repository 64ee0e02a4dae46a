#!/usr/bin/env bash
# The figures of the program in the browser (tests/web/startup.mjs): the download's size and
# the time to the painted form beside a bare Qt window, in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

site="$(tools/build-wasm.sh)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

source tests/web/server.bash
serve_folder build-wasm

node tests/web/startup.mjs "http://127.0.0.1:$port/site/index.html" \
  "http://127.0.0.1:$port/bench/web_bare_window.html" "$site" "${1:-5}"
