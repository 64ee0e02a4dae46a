#pragma once

#include <cstdint>
#include <string_view>

namespace pocken {

// CRC-32 as zlib, PNG and ZIP compute it (reflected, polynomial 0xEDB88320, initial and final
// value 0xFFFFFFFF): "123456789" gives 0xCBF43926. Bytes may come in pieces.
class Crc32 {
 public:
  void Add(std::string_view bytes);
  std::uint32_t Value() const { return ~state_; }

 private:
  std::uint32_t state_ = 0xFFFFFFFF;
};

std::uint32_t Crc32Of(std::string_view bytes);

}  // namespace pocken
