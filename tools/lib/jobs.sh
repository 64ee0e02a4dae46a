# shellcheck shell=bash
# The number of build and test jobs of every build, the Qt builds' and the presets' alike:
# POCKEN_BUILD_JOBS, or CI's two cores. cmake --build and ctest take it from the environment,
# which cmake --workflow hands on to its steps.
pocken_jobs="${POCKEN_BUILD_JOBS:-2}"
export CMAKE_BUILD_PARALLEL_LEVEL="$pocken_jobs" CTEST_PARALLEL_LEVEL="$pocken_jobs"
