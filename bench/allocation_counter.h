#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace pocken::bench {

// Calls of the global operator new on this thread so far. The benchmark executables replace
// operator new to count them; Qt's string buffers come from malloc and are not counted.
std::uint64_t AllocationCount();

// Reports the allocations made since before as a per-iteration counter "allocs".
void ReportAllocations(benchmark::State& state, std::uint64_t before);

}  // namespace pocken::bench
