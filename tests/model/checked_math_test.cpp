#include "model/checked_math.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pocken {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct AddCase {
  const char* name;
  std::int32_t value;
  std::int32_t amount;
  std::int32_t expected;
};

class AddCappedTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddCappedTest, CapsAtCeilingAndNeverWraps) {
  const AddCase& c = GetParam();
  EXPECT_EQ(AddCapped(c.value, c.amount, 32), c.expected);
}

constexpr AddCase kSums[] = {
    {"BelowTheCeiling", 5, 3, 8},
    {"UpToTheCeiling", 5, 27, 32},
    {"OnePastTheCeiling", 5, 28, 32},
    {"FarPastTheCeiling", 5, 40, 32},
    {"LargestAmount", 5, kMax, 32},
    {"LargestPlusLargest", kMax, kMax, 32},
    {"AboveTheCeilingPlusZero", 40, 0, 32},
    {"AboveTheCeilingLosingTooLittle", 40, -3, 32},
    {"AboveTheCeilingLosingDownToIt", 40, -8, 32},
    {"AboveTheCeilingLosingBelowIt", 40, -9, 31},
    {"LossBelowZero", 10, -40, -30},
    {"LowestPlusLowest", kMin, kMin, kMin},
    {"LowestAmount", -5, kMin, kMin},
    {"LowestPlusLargest", kMin, kMax, -1},
    {"LargestPlusLowest", kMax, kMin, -1},
};

INSTANTIATE_TEST_SUITE_P(Sums, AddCappedTest, ::testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

struct SubtractCase {
  const char* name;
  std::int32_t value;
  std::int32_t loss;
  std::int32_t expected;
};

class SubtractClampedTest : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractClampedTest, ClampsAtSmallestValue) {
  const SubtractCase& c = GetParam();
  EXPECT_EQ(SubtractClamped(c.value, c.loss), c.expected);
}

constexpr SubtractCase kLosses[] = {
    {"DownToZero", 9, 9, 0},
    {"BelowZero", 0, 2, -2},
    {"NothingFromTheLowest", kMin, 0, kMin},
    {"SomethingFromTheLowest", kMin, 2, kMin},
    {"PastTheLowest", kMin + 1, 2, kMin},
    {"FromTheLargest", kMax, 30, kMax - 30},
};

INSTANTIATE_TEST_SUITE_P(Losses, SubtractClampedTest, ::testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IncrementSaturatedTest, StaysAtLargestValue) {
  EXPECT_EQ(IncrementSaturated(0), 1);
  EXPECT_EQ(IncrementSaturated(-1), 0);
  EXPECT_EQ(IncrementSaturated(kMax - 1), kMax);
  EXPECT_EQ(IncrementSaturated(kMax), kMax);
}

}  // namespace
}  // namespace pocken
