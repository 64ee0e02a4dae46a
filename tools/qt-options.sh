#!/usr/bin/env bash
# Prints the configure line of a Qt build, one word per line: what both leave out
# (tools/qt-options/lean.txt), then the platform's own (tools/qt-options/<platform>.txt).
#   tools/qt-options.sh windows|wasm
set -euo pipefail
dir="$(dirname "$0")/qt-options"
platform="${1:?usage: tools/qt-options.sh windows|wasm}"
[ -f "$dir/$platform.txt" ] || { echo "qt-options.sh: no platform $platform" >&2; exit 2; }
sed 's/#.*//' "$dir/lean.txt" "$dir/$platform.txt" | tr -s ' \t' '\n' | sed '/^$/d'
