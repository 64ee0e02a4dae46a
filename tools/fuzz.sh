#!/usr/bin/env bash
# Builds the save-file fuzzer with clang and runs one campaign of the given number of inputs
# (default one million) from seeds freshly written by the program's own save routine. Fails on any
# crash, sanitizer report or broken round trip; the input that caused it is kept under
# build-fuzz/artifacts/ and replays with: build-fuzz/fuzz/save_file_fuzzer FILE
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

inputs="${1:-1000000}"

tools/install-packages.sh fuzz
cmake --workflow --preset fuzz

# llvm-14's symbolizer, named so that a report gives functions and lines whatever names the
# sanitizers' runtime would look for on the PATH.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" build-fuzz/artifacts
build-fuzz/fuzz/make_seed_corpus "$work/seeds"

# New inputs go into the fresh corpus folder; the seeds stay as they were written.
build-fuzz/fuzz/save_file_fuzzer -runs="$inputs" -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/artifacts/ "$work/corpus" "$work/seeds"
