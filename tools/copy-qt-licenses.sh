#!/usr/bin/env bash
# Copies the licence texts of Qt and of the third-party code in its sources into the Qt
# folder that was built from them, for the packages that ship that Qt:
#   tools/copy-qt-licenses.sh <qt6-base source folder> <installed Qt folder>
set -euo pipefail
source_dir="$1"
prefix="$2"

mkdir -p "$prefix/licenses/3rdparty"
cp "$source_dir"/LICENSES/*.txt "$prefix/licenses/"
for part in "$source_dir"/src/3rdparty/*/; do
  name="$(basename "$part")"
  find "$part" -maxdepth 2 -type f \( -iname 'LICENSE*' -o -iname 'COPYING*' \
    -o -iname '*-license*' -o -name qt_attribution.json \) |
    while read -r file; do
      mkdir -p "$prefix/licenses/3rdparty/$name"
      cp "$file" "$prefix/licenses/3rdparty/$name/"
    done
done
