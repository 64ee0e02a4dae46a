#!/usr/bin/env bash
# Builds every test, the window's included, with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs them. Any report fails the run: a test aborts at its first
# undefined behaviour (-fno-sanitize-recover=all) and LeakSanitizer fails a test on a leak.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh sanitize
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
