#include "savefile/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pocken {
namespace {

struct CrcCase {
  const char* bytes;
  std::uint32_t crc;
};

class Crc32Test : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc32Test, GivesTheStandardChecksumWholeAndInPieces) {
  const std::string bytes = GetParam().bytes;
  EXPECT_EQ(Crc32Of(bytes), GetParam().crc);
  for (std::size_t split = 0; split <= bytes.size(); ++split) {
    Crc32 crc;
    crc.Add(std::string_view(bytes).substr(0, split));
    crc.Add(std::string_view(bytes).substr(split));
    EXPECT_EQ(crc.Value(), GetParam().crc) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(Known, Crc32Test,
                         ::testing::Values(CrcCase{"", 0}, CrcCase{"123456789", 0xCBF43926},
                                           CrcCase{"The quick brown fox jumps over the lazy dog",
                                                   0x414FA339}));

}  // namespace
}  // namespace pocken
