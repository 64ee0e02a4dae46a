// A whole roster at the ends of the 32-bit range, as a save file may hold it, through every
// operation of the model: nothing wraps around, and each result is the exact clamped value.
// The sanitized build runs these too, so any overflow on the way is an error there.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

using testing::ScriptedRandom;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Counters {
  std::int32_t GeheiltZahl;
  std::int32_t TotZahl;
};

// A patient record in plain fields: GCC 12 misreads the std::string of TKranker in a
// static table of cases as uninitialised.
struct Patient {
  std::int32_t ID;
  std::int32_t LeP;
  std::int32_t Krankheitstag;
  const char* Behandelnder;
  bool Anbehandelt;

  TKranker Record() const { return {ID, LeP, Krankheitstag, Behandelnder, Anbehandelt}; }
};

struct ExtremeCase {
  const char* name;
  Patient before;  // every one of the 137 patients
  Counters countersBefore;
  std::function<void(Roster&, RandomSource&)> operation;
  Patient after;
  Counters countersAfter;
  std::size_t draws;
};

class ExtremeValuesTest : public ::testing::TestWithParam<ExtremeCase> {};

// Draws are always the largest, so every loss is the largest possible.
TEST_P(ExtremeValuesTest, GivesTheExactClampedValue) {
  const ExtremeCase& c = GetParam();
  Roster roster;
  for (TKranker& patient : roster.Kranke) patient = c.before.Record();
  roster.GeheiltZahl = c.countersBefore.GeheiltZahl;
  roster.TotZahl = c.countersBefore.TotZahl;
  ScriptedRandom random(&ScriptedRandom::Highest);

  c.operation(roster, random);

  for (int n = 1; n <= kPatientCount; ++n) {
    SCOPED_TRACE("patient " + std::to_string(n));
    EXPECT_EQ(roster.Kranke[n], c.after.Record());
    if (HasFailure()) break;
  }
  EXPECT_EQ(roster.GeheiltZahl, c.countersAfter.GeheiltZahl);
  EXPECT_EQ(roster.TotZahl, c.countersAfter.TotZahl);
  EXPECT_EQ(random.requests().size(), c.draws);
}

void Advance(Roster& roster, RandomSource& random) {
  AdvanceDay(roster, random);
}

void Pass(Roster& roster, RandomSource&) {
  StatusPass(roster);
}

std::function<void(Roster&, RandomSource&)> TreatWith(std::int32_t followUp,
                                                      std::int32_t firstTreatment) {
  return [=](Roster& roster, RandomSource&) {
    Treat(
        roster, "T", [=] { return followUp; }, [=] { return firstTreatment; });
  };
}

std::function<void(Roster&, RandomSource&)> AddToEach(std::int32_t amount) {
  return [=](Roster& roster, RandomSource&) {
    for (int n = 1; n <= kPatientCount; ++n) AddLeP(roster, n, amount);
  };
}

void HealEach(Roster& roster, RandomSource&) {
  for (int n = 1; n <= kPatientCount; ++n) SpecialHealing(roster, n);
}

constexpr Counters kZero{0, 0};

const std::vector<ExtremeCase> kExtremeCases{ExtremeCase{"AdvanceLowestLePOnAnOrdinaryDay",
                                                         {kMin, kMin, 5, "", false},
                                                         kZero,
                                                         Advance,
                                                         {kMin, kMin, 6, "", false},
                                                         kZero,
                                                         137},
                                             ExtremeCase{"AdvanceLowestLePOnTheLastDay",
                                                         {kMin, kMin, 13, "", true},
                                                         kZero,
                                                         Advance,
                                                         {kMin, kMin, 14, "", true},
                                                         kZero,
                                                         137},
                                             ExtremeCase{"AdvanceLargestLePOnTheLastDay",
                                                         {kMax, kMax, 13, "", false},
                                                         kZero,
                                                         Advance,
                                                         {kMax, kMax - 28 - 2, 14, "", false},
                                                         kZero,
                                                         137},
                                             ExtremeCase{"AdvanceLargestDayStays",
                                                         {kMax, 5, kMax, "", false},
                                                         kZero,
                                                         Advance,
                                                         {kMax, 5, kMax, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"AdvanceLowestDayAndLeP",
                                                         {kMin, kMin, kMin, "", false},
                                                         kZero,
                                                         Advance,
                                                         {kMin, kMin, kMin + 1, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"TreatFollowUpLowestPlusLowest",
                                                         {1, kMin, 5, "T", true},
                                                         kZero,
                                                         TreatWith(kMin, 0),
                                                         {1, kMin, 5, "T", true},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"TreatFollowUpLargestPlusZero",
                                                         {1, kMax, 5, "T", true},
                                                         kZero,
                                                         TreatWith(0, 0),
                                                         {1, 32, 5, "T", true},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"TreatFirstLargestPlusLowest",
                                                         {1, kMax, 5, "T", false},
                                                         kZero,
                                                         TreatWith(0, kMin),
                                                         {1, -1, 5, "T", true},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"TreatFirstLowestPlusLargest",
                                                         {1, kMin, 5, "T", false},
                                                         kZero,
                                                         TreatWith(0, kMax),
                                                         {1, -1, 5, "T", true},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"AddLePLargestToFive",
                                                         {1, 5, 5, "", false},
                                                         kZero,
                                                         AddToEach(kMax),
                                                         {1, 32, 5, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"AddLePLargestToLargest",
                                                         {1, kMax, 5, "", false},
                                                         kZero,
                                                         AddToEach(kMax),
                                                         {1, 32, 5, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"AddLePLowestToLowest",
                                                         {1, kMin, 5, "", false},
                                                         kZero,
                                                         AddToEach(kMin),
                                                         {1, kMin, 5, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"AddLePLowestToLargest",
                                                         {1, kMax, 5, "", false},
                                                         kZero,
                                                         AddToEach(kMin),
                                                         {1, -1, 5, "", false},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"SpecialHealingFromTheLowestDay",
                                                         {kMax, kMax, kMin, "T", true},
                                                         kZero,
                                                         HealEach,
                                                         {kMax, kMax, 14, "T", true},
                                                         kZero,
                                                         0},
                                             ExtremeCase{"HealedCountStaysAtLargest",
                                                         {kMax, kMax, kMax, "T", true},
                                                         {kMax - 1, 0},
                                                         Pass,
                                                         {kMax, kMax, kMax, "Geheilt", true},
                                                         {kMax, 0},
                                                         0},
                                             ExtremeCase{"DeadCountStaysAtLargest",
                                                         {kMin, kMin, kMin, "T", false},
                                                         {0, kMax - 1},
                                                         Pass,
                                                         {kMin, kMin, kMin, "Boron", false},
                                                         {0, kMax},
                                                         0}};

INSTANTIATE_TEST_SUITE_P(Operations, ExtremeValuesTest, ::testing::ValuesIn(kExtremeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reset overwrites everything, whatever a file put there before.
TEST(ExtremeResetTest, GivesTheSameOutbreakAsFromTheStart) {
  Roster extreme;
  for (TKranker& patient : extreme.Kranke) patient = TKranker{kMin, kMax, kMin, "Boron", true};
  extreme.GeheiltZahl = kMax;
  extreme.TotZahl = kMin;
  Roster fresh;
  ScriptedRandom extremeDraws(&ScriptedRandom::Highest);
  ScriptedRandom freshDraws(&ScriptedRandom::Highest);

  ResetOutbreak(extreme, extremeDraws);
  ResetOutbreak(fresh, freshDraws);

  EXPECT_EQ(extreme, fresh);
  EXPECT_EQ(extremeDraws.requests(), freshDraws.requests());
}

// The summaries the window draws from a roster at the ends of the range.
TEST(ExtremeStatusPassTest, LeavesExtremesOutOfEveryBand) {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    roster.Kranke[n] = TKranker{n, n % 2 ? kMax : kMin, 13, "T", false};
  }
  const StatusReport report = StatusPass(roster);

  EXPECT_EQ(report.bandCounts, (std::array<std::int32_t, kBandCount>{}));
  EXPECT_EQ(report.lastDayCount, 69);
  EXPECT_EQ(report.TotZahl, 68);
  EXPECT_EQ(report.patientRows[0].LeP, "2147483647");
  EXPECT_EQ(report.patientRows[1].LeP, "-2147483648");
}

}  // namespace
}  // namespace pocken
