#include "model/roster.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace pocken {
namespace {

struct BandCase {
  const char* name;
  std::int32_t lifePoints;
  std::optional<int> row;
};

class BandOfTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandOfTest, FindsTheBandRow) {
  EXPECT_EQ(BandOf(GetParam().lifePoints), GetParam().row);
}

constexpr BandCase kEdges[] = {
    {"LowestLePIsInNoBand", std::numeric_limits<std::int32_t>::min(), std::nullopt},
    {"LePMinus1IsInNoBand", -1, std::nullopt},
    {"LeP0IsSterbend", 0, 1},
    {"LeP2IsSterbend", 2, 1},
    {"LeP3IsKritisch", 3, 2},
    {"LeP7IsKritisch", 7, 2},
    {"LeP8IsLabil", 8, 3},
    {"LeP12IsLabil", 12, 3},
    {"LeP13IsGefaehrdet", 13, 4},
    {"LeP17IsGefaehrdet", 17, 4},
    {"LeP18IsSchwach", 18, 5},
    {"LeP22IsSchwach", 22, 5},
    {"LeP23IsAngeschlagen", 23, 6},
    {"LeP27IsAngeschlagen", 27, 6},
    {"LeP28IsStabil", 28, 7},
    {"LeP32IsStabil", 32, 7},
    {"LeP33IsInNoBand", 33, std::nullopt},
    {"LargestLePIsInNoBand", std::numeric_limits<std::int32_t>::max(), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Edges, BandOfTest, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConditionBandsTest, NamesInGridOrder) {
  const char* const names[] = {"sterbend", "kritisch",     "labil", "gef\xE4hrdet",
                               "schwach",  "angeschlagen", "stabil"};
  for (int row = 0; row < kBandCount; ++row) EXPECT_EQ(kConditionBands[row].name, names[row]);
}

TEST(RosterTest, StartsAllZero) {
  const Roster roster;
  EXPECT_EQ(roster.healedCount, 0);
  EXPECT_EQ(roster.deadCount, 0);
  for (int n = 1; n <= kPatientCount; ++n) EXPECT_EQ(roster.patients[n], Patient{}) << n;
}

TEST(RosterTest, PatientNumbersOutsideTheTableThrow) {
  Roster roster;
  for (int n : {0, -1, kPatientCount + 1}) EXPECT_THROW(roster.patients[n], std::out_of_range) << n;
  roster.patients[1].id = 11;
  roster.patients[kPatientCount].id = 99;
  EXPECT_EQ(roster.patients.begin()->id, 11);
  EXPECT_EQ(std::prev(roster.patients.end())->id, 99);
}

}  // namespace
}  // namespace pocken
