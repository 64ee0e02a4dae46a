#include "model/disease_course.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "model/status_pass.h"
#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

using test_support::ScriptedRandom;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Roster DirtyRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    roster.Kranke[n] = TKranker{1000 + n, -50, 30, "Boron", true};
  }
  roster.GeheiltZahl = 77;
  roster.TotZahl = 88;
  return roster;
}

void ExpectFreshCohorts(const Roster& roster) {
  EXPECT_EQ(roster.GeheiltZahl, 1);
  EXPECT_EQ(roster.TotZahl, 0);
  for (const Cohort& cohort : kCohorts) {
    for (int n = cohort.firstPatient; n <= cohort.lastPatient; ++n) {
      const TKranker& patient = roster.Kranke[n];
      SCOPED_TRACE(n);
      EXPECT_EQ(patient.ID, n);
      EXPECT_GE(patient.LeP, cohort.lepBase);
      EXPECT_LT(patient.LeP, cohort.lepBase + cohort.lepDraw);
      EXPECT_GE(patient.Krankheitstag, cohort.dayBase);
      EXPECT_LE(patient.Krankheitstag, cohort.dayBase + std::max(cohort.dayDraw - 1, 0));
      EXPECT_EQ(patient.Behandelnder, "");
      EXPECT_FALSE(patient.Anbehandelt);
    }
  }
  const std::array<std::int32_t, kBandCount> sizes{7, 30, 41, 24, 16, 9, 10};
  EXPECT_EQ(BandCounts(roster), sizes);
}

TEST(ResetOutbreakTest, FillsTheCohortsAtBothEndsOfEveryDraw) {
  for (auto rule : {&ScriptedRandom::Lowest, &ScriptedRandom::Highest}) {
    Roster roster = DirtyRoster();
    ScriptedRandom random(rule);
    ResetOutbreak(roster, random);
    ExpectFreshCohorts(roster);
  }
}

TEST(ResetOutbreakTest, FillsTheCohortsForManySeeds) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 engine(seed);
    ScriptedRandom random([&engine](std::int32_t n) {
      return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine);
    });
    Roster roster = DirtyRoster();
    ResetOutbreak(roster, random);
    ExpectFreshCohorts(roster);
    EXPECT_EQ(LastDayCount(roster), 0);
  }
}

TEST(ResetOutbreakTest, Takes264DrawsInPatientOrderLifePointsFirst) {
  ScriptedRandom random;
  Roster roster;
  ResetOutbreak(roster, random);

  std::vector<std::int32_t> expected;
  for (const Cohort& cohort : kCohorts) {
    for (int n = cohort.firstPatient; n <= cohort.lastPatient; ++n) {
      expected.push_back(cohort.lepDraw);
      if (cohort.dayDraw > 0) expected.push_back(cohort.dayDraw);
    }
  }
  EXPECT_EQ(random.requests().size(), 264u);
  EXPECT_EQ(random.requests(), expected);
  EXPECT_EQ(expected.front(), 3);
  EXPECT_EQ(expected.back(), 5);
}

TEST(ResetOutbreakTest, EachPatientGetsItsOwnDraws) {
  ScriptedRandom random;
  // Patients 1 and 2, then 8: life-point draw, day draw.
  random.Script({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2});
  Roster roster;
  ResetOutbreak(roster, random);
  EXPECT_EQ(roster.Kranke[1].LeP, 2);
  EXPECT_EQ(roster.Kranke[1].Krankheitstag, 6);
  EXPECT_EQ(roster.Kranke[2].LeP, 0);
  EXPECT_EQ(roster.Kranke[2].Krankheitstag, 5);
  EXPECT_EQ(roster.Kranke[8].LeP, 7);
  EXPECT_EQ(roster.Kranke[8].Krankheitstag, 6);
}

struct DayCase {
  const char* what;
  std::int32_t day;
  std::string behandelnder;
  std::int32_t lep;
  std::vector<std::int32_t> draws;  // scripted answers
  std::vector<std::int32_t> asked;  // the n of each draw
  std::int32_t expectedLeP;
  std::int32_t expectedDay;
};

class AdvanceDayTest : public ::testing::TestWithParam<DayCase> {};

// One patient under test among patients that take no draw and no penalty.
TEST_P(AdvanceDayTest, AppliesIllnessAndPenalty) {
  const DayCase& c = GetParam();
  Roster roster;
  for (TKranker& patient : roster.Kranke) patient = TKranker{0, 20, 40, "Elvane", false};
  roster.Kranke[50] = TKranker{50, c.lep, c.day, c.behandelnder, false};
  ScriptedRandom random;
  random.Script(c.draws);

  AdvanceDay(roster, random);

  EXPECT_EQ(random.requests(), c.asked);
  EXPECT_EQ(roster.Kranke[50].LeP, c.expectedLeP);
  EXPECT_EQ(roster.Kranke[50].Krankheitstag, c.expectedDay);
  EXPECT_EQ(roster.Kranke[49].LeP, 20);
  EXPECT_EQ(roster.Kranke[49].Krankheitstag, 41);
}

INSTANTIATE_TEST_SUITE_P(
    Days, AdvanceDayTest,
    ::testing::Values(DayCase{"day0Untended", 0, "", 0, {}, {}, -2, 1},
                      DayCase{"day1SmallestLoss", 1, "Elvane", 10, {0}, {6}, 9, 2},
                      DayCase{"day12LargestLoss", 12, "Elvane", 10, {5}, {6}, 4, 13},
                      DayCase{"day12Untended", 12, "", 10, {5}, {6}, 2, 13},
                      DayCase{
                          "day13SurvivesOnlyTheSmallestLoss", 13, "Elvane", 9, {0}, {20}, 0, 14},
                      DayCase{"day13NextSmallestLossKills", 13, "Elvane", 9, {1}, {20}, -1, 14},
                      DayCase{"day13UntendedLargestLoss", 13, "", 30, {19}, {20}, 0, 14},
                      DayCase{"day14UntendedIsSpared", 14, "", 3, {}, {}, 3, 15},
                      DayCase{"negativeDayUntended", -1, "", 3, {}, {}, 1, 0},
                      DayCase{"markerSparesPenalty", 5, "Boron", -4, {0}, {6}, -5, 6},
                      DayCase{"typedTextSparesPenalty", 5, "x", 4, {2}, {6}, 1, 6},
                      DayCase{"lastDayNeverWraps", kMax, "", 1, {}, {}, 1, kMax},
                      DayCase{"lowestLifePointsNeverWrap", 5, "", kMin, {5}, {6}, kMin, 6}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AdvanceDayTest, DrawsInPatientOrder) {
  Roster roster;
  for (TKranker& patient : roster.Kranke) patient.Krankheitstag = 20;
  roster.Kranke[3].Krankheitstag = 13;
  roster.Kranke[7].Krankheitstag = 2;
  roster.Kranke[100].Krankheitstag = 13;
  ScriptedRandom random;
  AdvanceDay(roster, random);
  EXPECT_EQ(random.requests(), (std::vector<std::int32_t>{20, 6, 20}));
}

TEST(AdvanceDayTest, BeforeAnyResetEveryoneDiesOfNeglect) {
  Roster roster;
  ScriptedRandom random;
  AdvanceDay(roster, random);
  EXPECT_TRUE(random.requests().empty());
  for (const TKranker& patient : roster.Kranke) {
    EXPECT_EQ(patient.LeP, -2);
    EXPECT_EQ(patient.Krankheitstag, 1);
  }
  StatusPass(roster);
  EXPECT_EQ(roster.TotZahl, 137);
  EXPECT_EQ(HealerTally(roster), (std::vector<TCounter>{{"Boron", 137}}));
}

TEST(AdvanceDayTest, ATwelfthDaySurvivorIsHealedTwoDaysLater) {
  Roster roster;
  for (TKranker& patient : roster.Kranke) patient = TKranker{0, 0, 40, "E", false};
  roster.Kranke[9] = TKranker{9, 30, 12, "Quintorin", true};
  ScriptedRandom random(&ScriptedRandom::Lowest);

  AdvanceDay(roster, random);
  EXPECT_EQ(StatusPass(roster).lastDayCount, 1);
  AdvanceDay(roster, random);
  const std::int32_t healedBefore = roster.GeheiltZahl;
  StatusPass(roster);
  EXPECT_EQ(roster.Kranke[9].LeP, 20);
  EXPECT_EQ(roster.Kranke[9].Behandelnder, "Geheilt");
  EXPECT_EQ(roster.GeheiltZahl, healedBefore + 1);
}

}  // namespace
}  // namespace pocken
