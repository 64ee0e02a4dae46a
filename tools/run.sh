#!/usr/bin/env bash
# Sets up a Debian 12 machine (installing what is missing), builds the program into build/
# and starts it in the directory this script was called from, where its Test.sav lies.
# Safe to run again: it installs and rebuilds only what is missing or changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# libgtest-dev because build/ is configured with the tests, as tools/test.sh configures it;
# fonts-liberation2 for a sans-serif font with the narrow metrics of the window's design.
"$root/tools/install-packages.sh" cmake g++ make libgtest-dev qt6-base-dev qt6-qpa-plugins \
  fonts-dejavu-core fonts-liberation2

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKEN_WINDOW=ON
cmake --build "$root/build" --parallel 2 --target tharnel-pocken-simulator
exec "$root/build/tharnel-pocken-simulator"
