#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh cmake g++ make libgtest-dev qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-liberation2 \
  desktop-file-utils appstream

# A fuzz campaign of one million inputs against the save-file reader, and every test under
# AddressSanitizer and UndefinedBehaviorSanitizer; the ordinary run comes last so that its
# summary closes the output.
tools/fuzz.sh
tools/test-sanitized.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKEN_WINDOW=ON -DPOCKEN_TESTS=ON
cmake --build build --parallel 2
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel 2
