#!/usr/bin/env bash
# Renders the page's icons for a home screen from the program's SVG icon with rsvg-convert:
#   tools/wasm-icons.sh <folder>
# icon-192.png and icon-512.png (the manifest's icons), icon-maskable-512.png (the same on
# the form's background, the drawing inside the middle 80 % that a launcher's mask keeps)
# and icon-180.png (the icon Safari puts on an iPad's home screen). Runs on this machine,
# outside the Debian root, which has no librsvg.
set -euo pipefail
folder="$1"
svg="$(cd "$(dirname "$0")/.." && pwd)/packaging/io.github.tharnel.PockenSimulator.svg"
mkdir -p "$folder"

for size in 180 192 512; do
  rsvg-convert --width "$size" --height "$size" --output "$folder/icon-$size.png" "$svg"
done
# The drawing's circle spans 120 of its 128 units: 400 of 512 pixels keep it within the
# safe zone, a circle of 80 % of the icon's width.
rsvg-convert --width 400 --height 400 --page-width 512 --page-height 512 --left 56 --top 56 \
  --background-color '#E3E3E3' --output "$folder/icon-maskable-512.png" "$svg"
