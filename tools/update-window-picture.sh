#!/usr/bin/env bash
# Refreshes docs/window.png, the README's picture of the window, from the window test that
# draws it (offscreen, in the form's font), after a change to what the window shows.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh default
cmake --preset default
cmake --build build --target window_picture_test
rm -f build/tests/window/window.png
# The test fails while the committed picture differs; the picture it wrote is the new one.
(cd build/tests/window && QT_QPA_PLATFORM=offscreen ./window_picture_test) || true
test -s build/tests/window/window.png
cp build/tests/window/window.png docs/window.png
echo "docs/window.png updated"
