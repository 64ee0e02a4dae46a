#!/usr/bin/env bash
# Lays out Debian's emscripten as Qt expects an emscripten SDK in the given folder: a
# .emscripten file that names upstream/emscripten, and there links to emcc, em++ and the
# rest of Debian's emscripten.
set -euo pipefail
emsdk="$1"
debian=/usr/share/emscripten
tools="$emsdk/upstream/emscripten"

rm -rf "$emsdk"
mkdir -p "$tools"
for entry in "$debian"/*; do
  ln -s "$entry" "$tools/$(basename "$entry")"
done
for tool in emcc em++ emar emranlib em-config emcmake emconfigure emmake; do
  ln -sf "/usr/bin/$tool" "$tools/$tool"
done
echo "EMSCRIPTEN_ROOT = '/upstream/emscripten'" >"$emsdk/.emscripten"
