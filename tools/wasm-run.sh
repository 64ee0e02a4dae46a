#!/usr/bin/env bash
# Builds the program for the browser and serves its folder on 127.0.0.1, on a free port
# that it prints (or on the port given); open the address in a browser. Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

site="$(tools/build-wasm.sh)"
echo "The program's page: $site/index.html, served at the address below."
exec python3 -u -m http.server "${1:-0}" --bind 127.0.0.1 --directory "$site"
