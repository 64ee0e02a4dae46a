#include "model/care_actions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/status_pass.h"
#include "tests/support/whole_treatment.h"

namespace pocken {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class TreatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= kPatientCount; ++n) roster.patients[n] = Patient{n, 10, 5, "", false};
    roster.patients[3] = Patient{3, 5, 5, "Tamberic", true};
    roster.patients[4] = Patient{4, 10, 5, "Tamberic", false};
    roster.patients[5] = Patient{5, 31, 5, "Tamberic", true};
    roster.patients[6] = Patient{6, 10, 5, "Elvane", false};
    roster.patients[7] = Patient{7, 10, 5, "tamberic", true};
    roster.patients[8] = Patient{8, 10, 5, "Quintorin", true};
  }

  void Treat(const std::string& healer, std::int32_t followUp, std::int32_t first) {
    test_support::TreatWith(roster, healer, followUp, first);
  }

  Roster roster;
};

struct PlanCase {
  const char* name;
  const char* healer;
  bool followUps;
  bool firstTreatments;
};

class TreatmentPlanTest : public TreatTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(TreatmentPlanTest, NamesTheNonEmptyGroups) {
  const PlanCase& c = GetParam();
  const TreatmentPlan plan = PlanTreatment(roster, c.healer);
  EXPECT_EQ(plan.followUps, c.followUps);
  EXPECT_EQ(plan.firstTreatments, c.firstTreatments);
  EXPECT_EQ(plan.HasPatients(), c.followUps || c.firstTreatments);
}

const PlanCase kPlans[] = {
    {"BothGroups", "Tamberic", true, true},
    {"FollowUpsOnly", "Quintorin", true, false},
    {"FirstTreatmentsOnly", "Elvane", false, true},
    {"NoPatients", "Heiler", false, false},
    {"MarkerWithoutPatients", "Geheilt", false, false},
    {"NamesMatchCaseSensitively", "TAMBERIC", false, false},
    {"EmptyNameIsEveryUntendedPatient", "", false, true},
};

INSTANTIATE_TEST_SUITE_P(Groups, TreatmentPlanTest, ::testing::ValuesIn(kPlans),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreatTest, FollowUpThenFirstTreatmentCappedAtCeiling) {
  Treat("Tamberic", 40, 3);
  EXPECT_EQ(roster.patients[3].lifePoints, 32);
  EXPECT_EQ(roster.patients[5].lifePoints, 32);
  EXPECT_EQ(roster.patients[4].lifePoints, 13) << "a first treatment gets no follow-up amount";
  EXPECT_TRUE(roster.patients[4].treated);
  EXPECT_EQ(roster.patients[7].lifePoints, 10) << "names match case-sensitively";
  EXPECT_EQ(roster.patients[6].lifePoints, 10);
}

TEST_F(TreatTest, FollowUpsAloneLeaveTheFirstTreatmentGroupUntreated) {
  TreatFollowUps(roster, "Tamberic", 2);
  EXPECT_EQ(roster.patients[3].lifePoints, 7);
  EXPECT_EQ(roster.patients[5].lifePoints, 32);
  EXPECT_EQ(roster.patients[4].lifePoints, 10);
  EXPECT_FALSE(roster.patients[4].treated);
}

TEST_F(TreatTest, ZeroStillMarksTheFirstTreatmentGroup) {
  Treat("Elvane", 9, 0);
  EXPECT_EQ(roster.patients[6].lifePoints, 10);
  EXPECT_TRUE(roster.patients[6].treated);
}

TEST_F(TreatTest, EmptyNameTreatsEveryUntendedPatient) {
  Treat("", 1, 4);
  for (int n : {1, 2, 9, 137}) {
    EXPECT_EQ(roster.patients[n].lifePoints, 14);
    EXPECT_TRUE(roster.patients[n].treated);
    EXPECT_EQ(roster.patients[n].healer, "");
  }
}

TEST_F(TreatTest, ExtremeAmountsNeitherWrapNorStopBelow) {
  Treat("Tamberic", kMax, kMin);
  EXPECT_EQ(roster.patients[3].lifePoints, 32);
  EXPECT_EQ(roster.patients[4].lifePoints, kMin + 10);
  Treat("Tamberic", kMin, 0);
  EXPECT_EQ(roster.patients[4].lifePoints, kMin);
}

struct AddLifePointsCase {
  const char* name;
  std::int32_t lifePoints;
  std::int32_t amount;
  std::int32_t expected;
};

class AddLifePointsTest : public ::testing::TestWithParam<AddLifePointsCase> {};

TEST_P(AddLifePointsTest, ChangesOnePatient) {
  const AddLifePointsCase& c = GetParam();
  Roster roster;
  roster.patients[12].lifePoints = c.lifePoints;
  AddLifePoints(roster, 12, c.amount);
  EXPECT_EQ(roster.patients[12].lifePoints, c.expected);
  EXPECT_EQ(roster.patients[11].lifePoints, 0);
  EXPECT_EQ(roster.patients[13].lifePoints, 0);
}

constexpr AddLifePointsCase kAmounts[] = {
    {"LossBelowZero", 10, -40, -30},
    {"LargestAmountStopsAtTheCeiling", 5, kMax, 32},
    {"AboveTheCeilingLosingTooLittle", 40, -3, 32},
    {"AboveTheCeilingPlusZero", 40, 0, 32},
    {"Zero", 5, 0, 5},
    {"LowestAmount", -3, kMin, kMin},
    {"LossFromTheLowest", kMin, -1, kMin},
};

INSTANTIATE_TEST_SUITE_P(Amounts, AddLifePointsTest, ::testing::ValuesIn(kAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssignHealerTest, StoresTheTextVerbatimAndKeepsTheTreatmentMark) {
  Roster roster;
  roster.patients[3] = Patient{3, 5, 14, "Geheilt", true};
  AssignHealer(roster, 3, "Tamberic");
  EXPECT_EQ(roster.patients[3], (Patient{3, 5, 14, "Tamberic", true}));
  AssignHealer(roster, 3, "");
  EXPECT_EQ(roster.patients[3].healer, "");
  EXPECT_TRUE(roster.patients[3].treated);
}

TEST(AssignHealerTest, ATypedMarkerIsNeverCounted) {
  Roster roster;
  roster.patients[3] = Patient{3, -5, 8, "", false};
  AssignHealer(roster, 3, "Boron");
  StatusPass(roster);
  EXPECT_EQ(roster.deadCount, 0);
  EXPECT_EQ(roster.patients[3].healer, "Boron");
}

TEST(SpecialHealingTest, EndsTheIllnessAndNothingElse) {
  Roster roster;
  roster.patients[4] = Patient{4, 6, 3, "Elvane", false};
  SpecialHealing(roster, 4);
  EXPECT_EQ(roster.patients[4], (Patient{4, 6, 14, "Elvane", false}));
  StatusPass(roster);
  EXPECT_EQ(roster.patients[4].healer, "Geheilt");
}

TEST(SpecialHealingTest, DoesNotSaveTheDying) {
  Roster roster;
  for (Patient& patient : roster.patients) patient.healer = "Elvane";
  roster.patients[4] = Patient{4, -3, 3, "Elvane", false};
  SpecialHealing(roster, 4);
  StatusPass(roster);
  EXPECT_EQ(roster.patients[4].healer, "Boron");
  EXPECT_EQ(roster.deadCount, 1);
  EXPECT_EQ(roster.healedCount, 0);
}

}  // namespace
}  // namespace pocken
