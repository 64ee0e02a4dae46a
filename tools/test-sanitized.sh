#!/usr/bin/env bash
# Builds every test, the window's included, with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs them. Any report fails the run: a test aborts at its first
# undefined behaviour (-fno-sanitize-recover=all) and LeakSanitizer fails a test on a leak.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

tools/install-packages.sh sanitize
cmake --workflow --preset sanitize
