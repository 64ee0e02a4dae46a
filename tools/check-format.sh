#!/usr/bin/env bash
# Fails when a C++ file that git tracks differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh format
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
