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
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;
};

// A patient record in plain fields: GCC 12 misreads the std::string of Patient in a
// static table of cases as uninitialised.
struct PatientFields {
  std::int32_t id;
  std::int32_t lifePoints;
  std::int32_t dayOfIllness;
  // Must not be null, because Record turns it into a std::string.
  const char* healer = "";
  bool treated = false;

  // The values go in by position, so their order has to match the fields of pocken::Patient.
  pocken::Patient Record() const { return {id, lifePoints, dayOfIllness, healer, treated}; }
};

// The same record is put into all patients before the operation and expected of all after it.
// Every operation takes a roster and a random source, even one that draws nothing, so one test
// body can run them all and count the requests.
struct ExtremeCase {
  const char* name;
  PatientFields before;  // every one of the 137 patients
  Counters countersBefore{};
  std::function<void(Roster&, RandomSource&)> operation;
  PatientFields after;
  Counters countersAfter{};
  std::size_t draws = 0;
};

class ExtremeValuesTest : public ::testing::TestWithParam<ExtremeCase> {};

// Draws are always the largest, so every loss is the largest possible.
TEST_P(ExtremeValuesTest, GivesTheExactClampedValue) {
  const ExtremeCase& c = GetParam();
  Roster roster;
  // All patients share one id, so the operations have to find them by index, and the id must come
  // out unchanged.
  for (Patient& patient : roster.patients) patient = c.before.Record();
  roster.healedCount = c.countersBefore.healedCount;
  roster.deadCount = c.countersBefore.deadCount;
  ScriptedRandom random(&ScriptedRandom::Highest);

  c.operation(roster, random);

  for (int n = 1; n <= kPatientCount; ++n) {
    SCOPED_TRACE("patient " + std::to_string(n));
    EXPECT_EQ(roster.patients[n], c.after.Record());
    // One wrong rule could fail for all 137 patients, so the first bad record ends the loop.
    if (HasFailure()) break;
  }
  // In the two counter cases the count starts at kMax - 1 and 137 patients are due to be added:
  // the first brings it to kMax and the other 136 must leave it there.
  EXPECT_EQ(roster.healedCount, c.countersAfter.healedCount);
  EXPECT_EQ(roster.deadCount, c.countersAfter.deadCount);
  EXPECT_EQ(random.requests().size(), c.draws);
}

// On day 13 the largest draw, 19, costs 28 life points and neglect 2 more, hence kMax - 28 - 2.
// From kMin the same kind of loss changes nothing. A day of kMax stays as well, while kMin moves
// on to kMin + 1.
void Advance(Roster& roster, RandomSource& random) {
  AdvanceDay(roster, random);
}

// The report is dropped, since the cases look at what the pass writes into the roster: Geheilt or
// Boron as the healer, and the counters.
void Pass(Roster& roster, RandomSource&) {
  StatusPass(roster);
}

// followUp is the gain of a patient already treated, firstTreatment that of one who is not. kMax
// plus kMin has to give -1, so the exact sum comes first and the cap of 32 after it; capping kMax
// to 32 beforehand would end near kMin.
std::function<void(Roster&, RandomSource&)> TreatWith(std::int32_t followUp,
                                                      std::int32_t firstTreatment) {
  // Both amounts are captured by value because the returned function outlives this call. The inner
  // call needs its namespace, as the plain name would find the function it stands in.
  return [=](Roster& roster, RandomSource&) {
    test_support::TreatWith(roster, "T", followUp, firstTreatment);
  };
}

// Adding keeps the same limits as treatment: 5 plus kMax ends at 32, kMin plus kMin stays at kMin,
// and kMax plus kMin is -1.
std::function<void(Roster&, RandomSource&)> AddToEach(std::int32_t amount) {
  return [=](Roster& roster, RandomSource&) {
    for (int n = 1; n <= kPatientCount; ++n) AddLifePoints(roster, n, amount);
  };
}

void HealEach(Roster& roster, RandomSource&) {
  // Special healing sets the day to 14, the first after the illness, and leaves life points alone,
  // so kMax is not cut to 32 here.
  for (int n = 1; n <= kPatientCount; ++n) SpecialHealing(roster, n);
}

// What a case leaves out: counters are 0, a patient has no Behandelnder and is untreated, and
// no draw is taken.
const std::vector<ExtremeCase> kExtremeCases{
    {.name = "AdvanceLowestLePOnAnOrdinaryDay",
     .before = {.id = kMin, .lifePoints = kMin, .dayOfIllness = 5},
     .operation = Advance,
     .after = {.id = kMin, .lifePoints = kMin, .dayOfIllness = 6},
     .draws = 137},
    {.name = "AdvanceLowestLePOnTheLastDay",
     .before = {.id = kMin, .lifePoints = kMin, .dayOfIllness = 13, .treated = true},
     .operation = Advance,
     .after = {.id = kMin, .lifePoints = kMin, .dayOfIllness = 14, .treated = true},
     .draws = 137},
    {.name = "AdvanceLargestLePOnTheLastDay",
     .before = {.id = kMax, .lifePoints = kMax, .dayOfIllness = 13},
     .operation = Advance,
     .after = {.id = kMax, .lifePoints = kMax - 28 - 2, .dayOfIllness = 14},
     .draws = 137},
    {.name = "AdvanceLargestDayStays",
     .before = {.id = kMax, .lifePoints = 5, .dayOfIllness = kMax},
     .operation = Advance,
     .after = {.id = kMax, .lifePoints = 5, .dayOfIllness = kMax}},
    {.name = "AdvanceLowestDayAndLeP",
     .before = {.id = kMin, .lifePoints = kMin, .dayOfIllness = kMin},
     .operation = Advance,
     .after = {.id = kMin, .lifePoints = kMin, .dayOfIllness = kMin + 1}},
    {.name = "TreatFollowUpLowestPlusLowest",
     .before = {.id = 1, .lifePoints = kMin, .dayOfIllness = 5, .healer = "T", .treated = true},
     .operation = TreatWith(kMin, 0),
     .after = {.id = 1, .lifePoints = kMin, .dayOfIllness = 5, .healer = "T", .treated = true}},
    {.name = "TreatFollowUpLargestPlusZero",
     .before = {.id = 1, .lifePoints = kMax, .dayOfIllness = 5, .healer = "T", .treated = true},
     .operation = TreatWith(0, 0),
     .after = {.id = 1, .lifePoints = 32, .dayOfIllness = 5, .healer = "T", .treated = true}},
    {.name = "TreatFirstLargestPlusLowest",
     .before = {.id = 1, .lifePoints = kMax, .dayOfIllness = 5, .healer = "T"},
     .operation = TreatWith(0, kMin),
     .after = {.id = 1, .lifePoints = -1, .dayOfIllness = 5, .healer = "T", .treated = true}},
    {.name = "TreatFirstLowestPlusLargest",
     .before = {.id = 1, .lifePoints = kMin, .dayOfIllness = 5, .healer = "T"},
     .operation = TreatWith(0, kMax),
     .after = {.id = 1, .lifePoints = -1, .dayOfIllness = 5, .healer = "T", .treated = true}},
    {.name = "AddLePLargestToFive",
     .before = {.id = 1, .lifePoints = 5, .dayOfIllness = 5},
     .operation = AddToEach(kMax),
     .after = {.id = 1, .lifePoints = 32, .dayOfIllness = 5}},
    {.name = "AddLePLargestToLargest",
     .before = {.id = 1, .lifePoints = kMax, .dayOfIllness = 5},
     .operation = AddToEach(kMax),
     .after = {.id = 1, .lifePoints = 32, .dayOfIllness = 5}},
    {.name = "AddLePLowestToLowest",
     .before = {.id = 1, .lifePoints = kMin, .dayOfIllness = 5},
     .operation = AddToEach(kMin),
     .after = {.id = 1, .lifePoints = kMin, .dayOfIllness = 5}},
    {.name = "AddLePLowestToLargest",
     .before = {.id = 1, .lifePoints = kMax, .dayOfIllness = 5},
     .operation = AddToEach(kMin),
     .after = {.id = 1, .lifePoints = -1, .dayOfIllness = 5}},
    {.name = "SpecialHealingFromTheLowestDay",
     .before =
         {.id = kMax, .lifePoints = kMax, .dayOfIllness = kMin, .healer = "T", .treated = true},
     .operation = HealEach,
     .after = {.id = kMax, .lifePoints = kMax, .dayOfIllness = 14, .healer = "T", .treated = true}},
    {.name = "HealedCountStaysAtLargest",
     .before =
         {.id = kMax, .lifePoints = kMax, .dayOfIllness = kMax, .healer = "T", .treated = true},
     .countersBefore = {.healedCount = kMax - 1},
     .operation = Pass,
     .after = {.id = kMax,
               .lifePoints = kMax,
               .dayOfIllness = kMax,
               .healer = "Geheilt",
               .treated = true},
     .countersAfter = {.healedCount = kMax}},
    {.name = "DeadCountStaysAtLargest",
     .before = {.id = kMin, .lifePoints = kMin, .dayOfIllness = kMin, .healer = "T"},
     .countersBefore = {.deadCount = kMax - 1},
     .operation = Pass,
     .after = {.id = kMin, .lifePoints = kMin, .dayOfIllness = kMin, .healer = "Boron"},
     .countersAfter = {.deadCount = kMax}},
};

// The name closes the full test name, as in
// Operations/ExtremeValuesTest.GivesTheExactClampedValue/AddLePLargestToFive, so two cases must
// not share one.
INSTANTIATE_TEST_SUITE_P(Operations, ExtremeValuesTest, ::testing::ValuesIn(kExtremeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reset overwrites everything, whatever a file put there before.
TEST(ExtremeResetTest, GivesTheSameOutbreakAsFromTheStart) {
  Roster extreme;
  for (Patient& patient : extreme.patients) patient = Patient{kMin, kMax, kMin, "Boron", true};
  extreme.healedCount = kMax;
  extreme.deadCount = kMin;
  Roster fresh;
  // Each roster gets its own source with the same rule, so both see the same answers and the two
  // request lists can be compared.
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
    // Numbers 1 to 137 hold 69 odd and 68 even ones, so 69 patients live with kMax and 68 are dead
    // with kMin, all on day 13.
    roster.patients[n] = Patient{n, n % 2 ? kMax : kMin, 13, "T", false};
  }
  const StatusReport report = StatusPass(roster);

  EXPECT_EQ(report.bandCounts, (std::array<std::int32_t, kBandCount>{}));
  // The dead are on day 13 too but do not count here.
  EXPECT_EQ(report.lastDayCount, 69);
  EXPECT_EQ(report.deadCount, 68);
  // Rows count from 0 and patients from 1, so row 0 is patient 1. kMin has no positive counterpart
  // in 32 bits, so its text cannot be made by negating it first.
  EXPECT_EQ(report.patientRows[0].lifePoints, "2147483647");
  EXPECT_EQ(report.patientRows[1].lifePoints, "-2147483648");
}

}  // namespace
}  // namespace pocken
