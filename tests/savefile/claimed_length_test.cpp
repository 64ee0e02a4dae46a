// A name's length is a claim of the file: a source that claims many bytes and delivers few
// never makes the reader allocate more than it has read, plus one step.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "savefile/course_block.h"
#include "savefile/save_format.h"
#include "tests/savefile/largest_allocation.h"

namespace pocken {
namespace {

std::string Int32Bytes(std::uint32_t bits) {
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
          static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}

// Claims far more than it holds, like a file that shrinks while it is read or a file
// system that tells a wrong size.
class ClaimingSource final : public ByteSource {
 public:
  ClaimingSource(std::string_view bytes, std::uint64_t claimed)
      : bytes_(bytes), claimed_(claimed) {}
  std::size_t Read(char* into, std::size_t count) override {
    const std::size_t given = bytes_.Read(into, count);
    claimed_ -= given;
    return given;
  }
  std::uint64_t Remaining() const override { return claimed_; }

 private:
  MemorySource bytes_;
  std::uint64_t claimed_;
};

struct Delivery {
  const char* name;
  std::size_t nameBytes;  // of the 2^31 - 1 that the length of patient 1's name claims
};

class ClaimedLengthTest : public ::testing::TestWithParam<Delivery> {};

TEST_P(ClaimedLengthTest, AllocatesNoMoreThanWasReadPlusOneStep) {
  const std::string bytes = Int32Bytes(1) + Int32Bytes(20) + Int32Bytes(5) +
                            Int32Bytes(0x7FFFFFFF) + std::string(GetParam().nameBytes, 'n');
  ClaimingSource source(bytes, std::uint64_t{1} << 40);
  test_support::LargestAllocation largest;
  try {
    DecodeRoster(source);
    FAIL() << "decoded";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), "the file ends inside the Behandelnder of patient 1");
  }
  EXPECT_LE(largest.bytes(), bytes.size() + kNameReadStep);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, ClaimedLengthTest,
                         ::testing::Values(Delivery{"None", 0}, Delivery{"PartOfAStep", 1000},
                                           Delivery{"SeveralSteps", 3 * kNameReadStep + 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class ClaimedBlockTest : public ::testing::TestWithParam<Delivery> {};

// The same holds for the block of the course after the game, whose length is at most a MiB.
TEST_P(ClaimedBlockTest, AllocatesNoMoreThanWasReadPlusOneStep) {
  const std::string bytes = EncodeRoster(Roster{}) + std::string(kCourseTag) + Int32Bytes(1) +
                            Int32Bytes(kLargestCourseBlock - kCourseHeaderSize) + Int32Bytes(0) +
                            std::string(GetParam().nameBytes, 'c');
  ClaimingSource source(bytes, std::uint64_t{1} << 40);
  test_support::LargestAllocation largest;
  EXPECT_EQ(DecodeGame(source).note, CourseNote::kCutShort);
  EXPECT_LE(largest.bytes(), bytes.size() + kNameReadStep);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, ClaimedBlockTest,
                         ::testing::Values(Delivery{"None", 0}, Delivery{"PartOfAStep", 1000},
                                           Delivery{"SeveralSteps", 3 * kNameReadStep + 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Joined from its steps into a string of its exact length, which the undo history weighs.
TEST(LongNameTest, ArrivesWholeInAStringOfItsLength) {
  Roster roster;
  std::string& name = roster.patients[137].healer;
  for (std::size_t k = 0; k < 3 * kNameReadStep + 5; ++k) name += static_cast<char>(k % 251);
  const std::string bytes = EncodeRoster(roster);
  test_support::LargestAllocation largest;
  const Roster decoded = DecodeRoster(bytes);
  EXPECT_EQ(decoded, roster);
  EXPECT_EQ(decoded.patients[137].healer.capacity(), name.size());
  EXPECT_EQ(largest.bytes(), name.size() + 1) << "the name and its terminating null";
}

}  // namespace
}  // namespace pocken
