#include "model/roster.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

namespace pocken {
namespace {

struct BandCase {
  std::int32_t lep;
  std::optional<int> row;
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << "LeP " << c.lep;
}

class BandOfTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandOfTest, FindsTheBandRow) {
  EXPECT_EQ(BandOf(GetParam().lep), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BandOfTest,
    ::testing::Values(BandCase{std::numeric_limits<std::int32_t>::min(), std::nullopt},
                      BandCase{-1, std::nullopt}, BandCase{0, 1}, BandCase{2, 1}, BandCase{3, 2},
                      BandCase{7, 2}, BandCase{8, 3}, BandCase{12, 3}, BandCase{13, 4},
                      BandCase{17, 4}, BandCase{18, 5}, BandCase{22, 5}, BandCase{23, 6},
                      BandCase{27, 6}, BandCase{28, 7}, BandCase{32, 7}, BandCase{33, std::nullopt},
                      BandCase{std::numeric_limits<std::int32_t>::max(), std::nullopt}));

TEST(ConditionBandsTest, NamesInGridOrder) {
  const char* const names[] = {"sterbend", "kritisch",     "labil", "gef\xE4hrdet",
                               "schwach",  "angeschlagen", "stabil"};
  for (int row = 0; row < kBandCount; ++row) EXPECT_EQ(kConditionBands[row].name, names[row]);
}

TEST(RosterTest, StartsAllZero) {
  const Roster roster;
  EXPECT_EQ(roster.GeheiltZahl, 0);
  EXPECT_EQ(roster.TotZahl, 0);
  for (int n = 1; n <= kPatientCount; ++n) EXPECT_EQ(roster.Kranke[n], TKranker{}) << n;
}

TEST(RosterTest, PatientNumbersOutsideTheTableThrow) {
  Roster roster;
  for (int n : {0, -1, kPatientCount + 1}) EXPECT_THROW(roster.Kranke[n], std::out_of_range) << n;
  roster.Kranke[1].ID = 11;
  roster.Kranke[kPatientCount].ID = 99;
  EXPECT_EQ(roster.Kranke.begin()->ID, 11);
  EXPECT_EQ(std::prev(roster.Kranke.end())->ID, 99);
}

}  // namespace
}  // namespace pocken
