#!/usr/bin/env bash
# Runs the browser tests against the page in the given folder: serves the folder on
# 127.0.0.1 and drives the program in headless Chromium, with a mouse and a keyboard, then
# as tablets with touch and an on-screen keyboard; the offline tests serve it with a server
# of their own. Screenshots go to the second argument's folder, if given.
set -euo pipefail
site="$(cd "$1" && pwd)"
shots="${2:-}"
cd "$(dirname "$0")"

npm ci --no-audit --no-fund --loglevel=error

source ./server.bash
serve_folder "$site"

POCKEN_WEB_URL="http://127.0.0.1:$port/index.html" POCKEN_WEB_SITE="$site" \
  POCKEN_WEB_SHOTS="$shots" node --test --test-concurrency=1 program.test.mjs tablet.test.mjs \
  offline.test.mjs
