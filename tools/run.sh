#!/usr/bin/env bash
# Sets up a Debian 12 machine (installing what is missing), builds the program into
# build-program/ and starts it in the directory this script was called from, where its
# Test.sav lies. Safe to run again: it installs and rebuilds only what is missing or changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/lib/jobs.sh
source "$root/tools/lib/jobs.sh"

"$root/tools/install-packages.sh" program
(cd "$root" && cmake --preset program >/dev/null && cmake --build --preset program)
exec "$root/build-program/tharnel-pocken-simulator"
