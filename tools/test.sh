#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite. Each stage's
# output goes to the terminal and to its log in build-logs/; a stage that fails ends the run
# with its name and the log to read.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

logs="$PWD/build-logs"
rm -rf "$logs"
mkdir -p "$logs"

# stage NAME COMMAND...: runs the command, its output also in build-logs/NAME.log.
stage() {
  local name="$1" log="$logs/$1.log"
  shift
  echo "tools/test.sh: stage $name: $*"
  if ! "$@" 2>&1 | tee "$log"; then
    echo "tools/test.sh: stage $name failed; its log is $log" >&2
    exit 1
  fi
}

stage packages tools/install-packages.sh default

# The code's layout first, as it takes a second; then a fuzz campaign of one million inputs
# against the save-file reader, every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core's Windows build with its tests under wine and its
# browser build with its tests under node; the ordinary run comes last so that its
# summary closes the output.
stage format tools/check-format.sh
stage fuzz tools/fuzz.sh
stage sanitizers tools/test-sanitized.sh
stage windows-core tools/windows-test.sh core
stage wasm-core tools/wasm-test.sh core
stage tests cmake --workflow --preset default
