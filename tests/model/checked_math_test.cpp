#include "model/checked_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace pocken {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct AddCase {
  std::int32_t value;
  std::int32_t amount;
  std::int32_t expected;
};

void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.value << " + " << c.amount;
}

class AddCappedTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddCappedTest, CapsAtCeilingAndNeverWraps) {
  const AddCase& c = GetParam();
  EXPECT_EQ(AddCapped(c.value, c.amount, 32), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sums, AddCappedTest,
                         ::testing::Values(AddCase{5, 3, 8}, AddCase{5, 27, 32}, AddCase{5, 28, 32},
                                           AddCase{5, 40, 32}, AddCase{5, kMax, 32},
                                           AddCase{kMax, kMax, 32}, AddCase{40, 0, 32},
                                           AddCase{40, -3, 32}, AddCase{40, -8, 32},
                                           AddCase{40, -9, 31}, AddCase{10, -40, -30},
                                           AddCase{kMin, kMin, kMin}, AddCase{-5, kMin, kMin},
                                           AddCase{kMin, kMax, -1}, AddCase{kMax, kMin, -1}));

struct SubtractCase {
  std::int32_t value;
  std::int32_t loss;
  std::int32_t expected;
};

void PrintTo(const SubtractCase& c, std::ostream* out) {
  *out << c.value << " - " << c.loss;
}

class SubtractClampedTest : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractClampedTest, ClampsAtSmallestValue) {
  const SubtractCase& c = GetParam();
  EXPECT_EQ(SubtractClamped(c.value, c.loss), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Losses, SubtractClampedTest,
                         ::testing::Values(SubtractCase{9, 9, 0}, SubtractCase{0, 2, -2},
                                           SubtractCase{kMin, 0, kMin}, SubtractCase{kMin, 2, kMin},
                                           SubtractCase{kMin + 1, 2, kMin},
                                           SubtractCase{kMax, 30, kMax - 30}));

TEST(IncrementSaturatedTest, StaysAtLargestValue) {
  EXPECT_EQ(IncrementSaturated(0), 1);
  EXPECT_EQ(IncrementSaturated(-1), 0);
  EXPECT_EQ(IncrementSaturated(kMax - 1), kMax);
  EXPECT_EQ(IncrementSaturated(kMax), kMax);
}

}  // namespace
}  // namespace pocken
