#!/usr/bin/env bash
# Builds every test, the window's included, with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs them. Any report fails the run: a test aborts at its first
# undefined behaviour (-fno-sanitize-recover=all) and LeakSanitizer fails a test on a leak.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh cmake g++ make libgtest-dev qt6-base-dev qt6-qpa-plugins fonts-dejavu-core

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPOCKEN_SANITIZE=ON -DPOCKEN_WINDOW=ON \
  -DPOCKEN_TESTS=ON
cmake --build build-asan --parallel 2

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --parallel 2
