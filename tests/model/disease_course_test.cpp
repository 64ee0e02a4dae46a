/*
 * Checks how a new outbreak is drawn and how one day of illness changes each patient. Random
 * numbers come from a ScriptedRandom, which answers by a rule or a prepared script and keeps the n
 * of every request, so both the results and the order of draws can be compared. The reset tests
 * start from arbitrary leftovers and measure the result against kCohorts. The day tests set up
 * patients by hand and call AdvanceDay, followed by StatusPass where death or healing matters.
 */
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

// Gives every field a value that a reset has to replace, so a skipped field shows up in
// ExpectFreshCohorts. Patient 5, for example, starts with id 1005 and must end with id 5.
Roster DirtyRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    roster.patients[n] = Patient{1000 + n, -50, 30, "Boron", true};
  }
  roster.healedCount = 77;
  roster.deadCount = 88;
  return roster;
}

void ExpectFreshCohorts(const Roster& roster) {
  EXPECT_EQ(roster.healedCount, 1);
  EXPECT_EQ(roster.deadCount, 0);
  for (const Cohort& cohort : kCohorts) {
    for (int n = cohort.firstPatient; n <= cohort.lastPatient; ++n) {
      const Patient& patient = roster.patients[n];
      SCOPED_TRACE(n);
      EXPECT_EQ(patient.id, n);
      EXPECT_GE(patient.lifePoints, cohort.lifePointsBase);
      EXPECT_LT(patient.lifePoints, cohort.lifePointsBase + cohort.lifePointsDraw);
      EXPECT_GE(patient.dayOfIllness, cohort.dayBase);
      // A cohort with a dayDraw of 0 starts everyone on dayBase exactly. Without the max, the
      // upper bound would fall to dayBase - 1 and no day could pass.
      EXPECT_LE(patient.dayOfIllness, cohort.dayBase + std::max(cohort.dayDraw - 1, 0));
      EXPECT_EQ(patient.healer, "");
      EXPECT_FALSE(patient.treated);
    }
  }
  // The sizes add up to all 137 patients. They have to hold for lowest, highest and seeded draws
  // alike, so a changed cohort range must not let a draw push a patient over the edge of a band.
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
    // The engine is held by reference, so each draw moves it on and it has to outlive random. The
    // distribution includes both ends, hence n - 1.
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
      expected.push_back(cohort.lifePointsDraw);
      if (cohort.dayDraw > 0) expected.push_back(cohort.dayDraw);
    }
  }
  // One life-point draw for each of 137 patients leaves 127 day draws, so ten patients belong to
  // cohorts without one.
  EXPECT_EQ(random.requests().size(), 264u);
  EXPECT_EQ(random.requests(), expected);
  // The expected list is itself built from kCohorts, so these literal ends also pin the table.
  EXPECT_EQ(expected.front(), 3);
  EXPECT_EQ(expected.back(), 5);
}

TEST(ResetOutbreakTest, EachPatientGetsItsOwnDraws) {
  // Each of the first eight patients takes two answers: 2 and 1 go to patient 1, twelve zeros to
  // patients 2 to 7, and 4 and 2 to patient 8. One draw too many or too few on the way would shift
  // the last pair.
  ScriptedRandom random;
  // Patients 1 and 2, then 8: life-point draw, day draw.
  random.Script({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2});
  Roster roster;
  ResetOutbreak(roster, random);
  EXPECT_EQ(roster.patients[1].lifePoints, 2);
  EXPECT_EQ(roster.patients[1].dayOfIllness, 6);
  EXPECT_EQ(roster.patients[2].lifePoints, 0);
  EXPECT_EQ(roster.patients[2].dayOfIllness, 5);
  EXPECT_EQ(roster.patients[8].lifePoints, 7);
  EXPECT_EQ(roster.patients[8].dayOfIllness, 6);
}

struct DayCase {
  const char* what;
  std::int32_t day;
  std::string healer{};
  std::int32_t lifePoints;
  std::vector<std::int32_t> draws{};  // scripted answers
  std::vector<std::int32_t> asked{};  // the n of each draw
  std::int32_t expectedLifePoints;
  std::int32_t expectedDay;
};

class AdvanceDayTest : public ::testing::TestWithParam<DayCase> {};

// One patient under test among patients that take no draw and no penalty.
TEST_P(AdvanceDayTest, AppliesIllnessAndPenalty) {
  const DayCase& c = GetParam();
  Roster roster;
  // Day 40 lies past the illness and a healer is set, so each recorded request must come from
  // patient 50.
  for (Patient& patient : roster.patients) patient = Patient{0, 20, 40, "Elvane", false};
  roster.patients[50] = Patient{50, c.lifePoints, c.day, c.healer, false};
  ScriptedRandom random;
  random.Script(c.draws);

  AdvanceDay(roster, random);

  EXPECT_EQ(random.requests(), c.asked);
  // From day 1 to day 12 the loss is the draw plus 1, on day 13 the draw plus 9, and an untended
  // patient loses 2 more up to day 13. So day12Untended gives 10 - 6 - 2 = 2, and
  // day13UntendedLargestLoss gives 30 - 28 - 2 = 0.
  EXPECT_EQ(roster.patients[50].lifePoints, c.expectedLifePoints);
  EXPECT_EQ(roster.patients[50].dayOfIllness, c.expectedDay);
  EXPECT_EQ(roster.patients[49].lifePoints, 20);
  EXPECT_EQ(roster.patients[49].dayOfIllness, 41);
}

// What a case leaves out: the patient is untended and takes no draw.
const DayCase kDays[] = {
    {.what = "day0Untended", .day = 0, .lifePoints = 0, .expectedLifePoints = -2, .expectedDay = 1},
    {.what = "day1SmallestLoss",
     .day = 1,
     .healer = "Elvane",
     .lifePoints = 10,
     .draws = {0},
     .asked = {6},
     .expectedLifePoints = 9,
     .expectedDay = 2},
    {.what = "day12LargestLoss",
     .day = 12,
     .healer = "Elvane",
     .lifePoints = 10,
     .draws = {5},
     .asked = {6},
     .expectedLifePoints = 4,
     .expectedDay = 13},
    {.what = "day12Untended",
     .day = 12,
     .lifePoints = 10,
     .draws = {5},
     .asked = {6},
     .expectedLifePoints = 2,
     .expectedDay = 13},
    {.what = "day13SurvivesOnlyTheSmallestLoss",
     .day = 13,
     .healer = "Elvane",
     .lifePoints = 9,
     .draws = {0},
     .asked = {20},
     .expectedLifePoints = 0,
     .expectedDay = 14},
    {.what = "day13NextSmallestLossKills",
     .day = 13,
     .healer = "Elvane",
     .lifePoints = 9,
     .draws = {1},
     .asked = {20},
     .expectedLifePoints = -1,
     .expectedDay = 14},
    {.what = "day13UntendedLargestLoss",
     .day = 13,
     .lifePoints = 30,
     .draws = {19},
     .asked = {20},
     .expectedLifePoints = 0,
     .expectedDay = 14},
    {.what = "day14UntendedIsSpared",
     .day = 14,
     .lifePoints = 3,
     .expectedLifePoints = 3,
     .expectedDay = 15},
    {.what = "negativeDayUntended",
     .day = -1,
     .lifePoints = 3,
     .expectedLifePoints = 1,
     .expectedDay = 0},
    {.what = "markerSparesPenalty",
     .day = 5,
     .healer = "Boron",
     .lifePoints = -4,
     .draws = {0},
     .asked = {6},
     .expectedLifePoints = -5,
     .expectedDay = 6},
    {.what = "typedTextSparesPenalty",
     .day = 5,
     .healer = "x",
     .lifePoints = 4,
     .draws = {2},
     .asked = {6},
     .expectedLifePoints = 1,
     .expectedDay = 6},
    {.what = "lastDayNeverWraps",
     .day = kMax,
     .lifePoints = 1,
     .expectedLifePoints = 1,
     .expectedDay = kMax},
    {.what = "lowestLifePointsNeverWrap",
     .day = 5,
     .lifePoints = kMin,
     .draws = {5},
     .asked = {6},
     .expectedLifePoints = kMin,
     .expectedDay = 6},
};

// The what of a case ends the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Days, AdvanceDayTest, ::testing::ValuesIn(kDays),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(AdvanceDayTest, DrawsInPatientOrder) {
  Roster roster;
  for (Patient& patient : roster.patients) patient.dayOfIllness = 20;
  roster.patients[3].dayOfIllness = 13;
  roster.patients[7].dayOfIllness = 2;
  roster.patients[100].dayOfIllness = 13;
  ScriptedRandom random;
  AdvanceDay(roster, random);
  EXPECT_EQ(random.requests(), (std::vector<std::int32_t>{20, 6, 20}));
}

TEST(AdvanceDayTest, BeforeAnyResetEveryoneDiesOfNeglect) {
  Roster roster;
  ScriptedRandom random;
  AdvanceDay(roster, random);
  EXPECT_TRUE(random.requests().empty());
  for (const Patient& patient : roster.patients) {
    EXPECT_EQ(patient.lifePoints, -2);
    EXPECT_EQ(patient.dayOfIllness, 1);
  }
  // Life points below 0 become deaths only here: StatusPass counts them and enters Boron as the
  // healer.
  StatusPass(roster);
  EXPECT_EQ(roster.deadCount, 137);
  EXPECT_EQ(HealerTally(roster), (std::vector<HealerCount>{{"Boron", 137}}));
}

TEST(AdvanceDayTest, ATwelfthDaySurvivorIsHealedTwoDaysLater) {
  Roster roster;
  for (Patient& patient : roster.patients) patient = Patient{0, 0, 40, "E", false};
  roster.patients[9] = Patient{9, 30, 12, "Quintorin", true};
  // With the lowest draws the patient loses 1 on day 12 and 9 on day 13, so 30 goes to 29 and then
  // 20. The first pass finds day 13, the second day 14, when healing is due.
  ScriptedRandom random(&ScriptedRandom::Lowest);

  AdvanceDay(roster, random);
  EXPECT_EQ(StatusPass(roster).lastDayCount, 1);
  AdvanceDay(roster, random);
  // Read after the first pass, so whatever that pass counted for the other patients stays out of
  // the difference.
  const std::int32_t healedBefore = roster.healedCount;
  StatusPass(roster);
  EXPECT_EQ(roster.patients[9].lifePoints, 20);
  EXPECT_EQ(roster.patients[9].healer, "Geheilt");
  EXPECT_EQ(roster.healedCount, healedBefore + 1);
}

}  // namespace
}  // namespace pocken
