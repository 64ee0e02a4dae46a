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
#include "tests/support/whole_treatment.h"

namespace pocken {
namespace {

using test_support::ScriptedRandom;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Counters {
  std::int32_t GeheiltZahl = 0;
  std::int32_t TotZahl = 0;
};

// A patient record in plain fields: GCC 12 misreads the std::string of TKranker in a
// static table of cases as uninitialised.
struct Patient {
  std::int32_t ID;
  std::int32_t LeP;
  std::int32_t Krankheitstag;
  const char* Behandelnder = "";
  bool Anbehandelt = false;

  TKranker Record() const { return {ID, LeP, Krankheitstag, Behandelnder, Anbehandelt}; }
};

struct ExtremeCase {
  const char* name;
  Patient before;  // every one of the 137 patients
  Counters countersBefore{};
  std::function<void(Roster&, RandomSource&)> operation;
  Patient after;
  Counters countersAfter{};
  std::size_t draws = 0;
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
    test_support::TreatWith(roster, "T", followUp, firstTreatment);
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

// What a case leaves out: counters are 0, a patient has no Behandelnder and is untreated, and
// no draw is taken.
const std::vector<ExtremeCase> kExtremeCases{
    {.name = "AdvanceLowestLePOnAnOrdinaryDay",
     .before = {.ID = kMin, .LeP = kMin, .Krankheitstag = 5},
     .operation = Advance,
     .after = {.ID = kMin, .LeP = kMin, .Krankheitstag = 6},
     .draws = 137},
    {.name = "AdvanceLowestLePOnTheLastDay",
     .before = {.ID = kMin, .LeP = kMin, .Krankheitstag = 13, .Anbehandelt = true},
     .operation = Advance,
     .after = {.ID = kMin, .LeP = kMin, .Krankheitstag = 14, .Anbehandelt = true},
     .draws = 137},
    {.name = "AdvanceLargestLePOnTheLastDay",
     .before = {.ID = kMax, .LeP = kMax, .Krankheitstag = 13},
     .operation = Advance,
     .after = {.ID = kMax, .LeP = kMax - 28 - 2, .Krankheitstag = 14},
     .draws = 137},
    {.name = "AdvanceLargestDayStays",
     .before = {.ID = kMax, .LeP = 5, .Krankheitstag = kMax},
     .operation = Advance,
     .after = {.ID = kMax, .LeP = 5, .Krankheitstag = kMax}},
    {.name = "AdvanceLowestDayAndLeP",
     .before = {.ID = kMin, .LeP = kMin, .Krankheitstag = kMin},
     .operation = Advance,
     .after = {.ID = kMin, .LeP = kMin, .Krankheitstag = kMin + 1}},
    {.name = "TreatFollowUpLowestPlusLowest",
     .before = {.ID = 1, .LeP = kMin, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true},
     .operation = TreatWith(kMin, 0),
     .after = {.ID = 1, .LeP = kMin, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true}},
    {.name = "TreatFollowUpLargestPlusZero",
     .before = {.ID = 1, .LeP = kMax, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true},
     .operation = TreatWith(0, 0),
     .after = {.ID = 1, .LeP = 32, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true}},
    {.name = "TreatFirstLargestPlusLowest",
     .before = {.ID = 1, .LeP = kMax, .Krankheitstag = 5, .Behandelnder = "T"},
     .operation = TreatWith(0, kMin),
     .after = {.ID = 1, .LeP = -1, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true}},
    {.name = "TreatFirstLowestPlusLargest",
     .before = {.ID = 1, .LeP = kMin, .Krankheitstag = 5, .Behandelnder = "T"},
     .operation = TreatWith(0, kMax),
     .after = {.ID = 1, .LeP = -1, .Krankheitstag = 5, .Behandelnder = "T", .Anbehandelt = true}},
    {.name = "AddLePLargestToFive",
     .before = {.ID = 1, .LeP = 5, .Krankheitstag = 5},
     .operation = AddToEach(kMax),
     .after = {.ID = 1, .LeP = 32, .Krankheitstag = 5}},
    {.name = "AddLePLargestToLargest",
     .before = {.ID = 1, .LeP = kMax, .Krankheitstag = 5},
     .operation = AddToEach(kMax),
     .after = {.ID = 1, .LeP = 32, .Krankheitstag = 5}},
    {.name = "AddLePLowestToLowest",
     .before = {.ID = 1, .LeP = kMin, .Krankheitstag = 5},
     .operation = AddToEach(kMin),
     .after = {.ID = 1, .LeP = kMin, .Krankheitstag = 5}},
    {.name = "AddLePLowestToLargest",
     .before = {.ID = 1, .LeP = kMax, .Krankheitstag = 5},
     .operation = AddToEach(kMin),
     .after = {.ID = 1, .LeP = -1, .Krankheitstag = 5}},
    {.name = "SpecialHealingFromTheLowestDay",
     .before =
         {.ID = kMax, .LeP = kMax, .Krankheitstag = kMin, .Behandelnder = "T", .Anbehandelt = true},
     .operation = HealEach,
     .after =
         {.ID = kMax, .LeP = kMax, .Krankheitstag = 14, .Behandelnder = "T", .Anbehandelt = true}},
    {.name = "HealedCountStaysAtLargest",
     .before =
         {.ID = kMax, .LeP = kMax, .Krankheitstag = kMax, .Behandelnder = "T", .Anbehandelt = true},
     .countersBefore = {.GeheiltZahl = kMax - 1},
     .operation = Pass,
     .after = {.ID = kMax,
               .LeP = kMax,
               .Krankheitstag = kMax,
               .Behandelnder = "Geheilt",
               .Anbehandelt = true},
     .countersAfter = {.GeheiltZahl = kMax}},
    {.name = "DeadCountStaysAtLargest",
     .before = {.ID = kMin, .LeP = kMin, .Krankheitstag = kMin, .Behandelnder = "T"},
     .countersBefore = {.TotZahl = kMax - 1},
     .operation = Pass,
     .after = {.ID = kMin, .LeP = kMin, .Krankheitstag = kMin, .Behandelnder = "Boron"},
     .countersAfter = {.TotZahl = kMax}},
};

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
