#pragma once

#include <cstddef>

namespace pocken::test_support {

// The largest block that the global operator new served while the object lived; what a
// std::string or a std::vector allocates comes from it. The test program that uses it
// replaces operator new and delete with malloc and free (largest_allocation.cpp), which
// AddressSanitizer still watches.
class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  std::size_t bytes() const;
};

}  // namespace pocken::test_support
