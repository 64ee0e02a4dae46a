#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

tools/install-packages.sh default

# The code's layout first, as it takes a second; then a fuzz campaign of one million inputs
# against the save-file reader, every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core's Windows build with its tests under wine and its
# browser build with its tests under node; the ordinary run comes last so that its
# summary closes the output.
tools/check-format.sh
tools/fuzz.sh
tools/test-sanitized.sh
tools/windows-test.sh core
tools/wasm-test.sh core

cmake --workflow --preset default
