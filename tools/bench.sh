#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; arguments go to every benchmark executable
# (for example --benchmark_filter=Load). Not part of the tests: timings need a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh

tools/install-packages.sh bench
cmake --workflow --preset bench

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in core_bench window_bench startup_bench; do
  build-bench/bench/"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
# A whole run ends with one pass (not repeated) of a save file holding a name of 16 MiB
# through load, paint and save, with the peak memory.
if [ $# -eq 0 ]; then
  build-bench/bench/long_name_probe 16
fi
