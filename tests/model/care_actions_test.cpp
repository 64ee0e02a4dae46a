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
    for (int n = 1; n <= kPatientCount; ++n) roster.Kranke[n] = TKranker{n, 10, 5, "", false};
    roster.Kranke[3] = TKranker{3, 5, 5, "Tamberic", true};
    roster.Kranke[4] = TKranker{4, 10, 5, "Tamberic", false};
    roster.Kranke[5] = TKranker{5, 31, 5, "Tamberic", true};
    roster.Kranke[6] = TKranker{6, 10, 5, "Elvane", false};
    roster.Kranke[7] = TKranker{7, 10, 5, "tamberic", true};
    roster.Kranke[8] = TKranker{8, 10, 5, "Quintorin", true};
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
  EXPECT_EQ(roster.Kranke[3].LeP, 32);
  EXPECT_EQ(roster.Kranke[5].LeP, 32);
  EXPECT_EQ(roster.Kranke[4].LeP, 13) << "a first treatment gets no follow-up amount";
  EXPECT_TRUE(roster.Kranke[4].Anbehandelt);
  EXPECT_EQ(roster.Kranke[7].LeP, 10) << "names match case-sensitively";
  EXPECT_EQ(roster.Kranke[6].LeP, 10);
}

TEST_F(TreatTest, FollowUpsAloneLeaveTheFirstTreatmentGroupUntreated) {
  TreatFollowUps(roster, "Tamberic", 2);
  EXPECT_EQ(roster.Kranke[3].LeP, 7);
  EXPECT_EQ(roster.Kranke[5].LeP, 32);
  EXPECT_EQ(roster.Kranke[4].LeP, 10);
  EXPECT_FALSE(roster.Kranke[4].Anbehandelt);
}

TEST_F(TreatTest, ZeroStillMarksTheFirstTreatmentGroup) {
  Treat("Elvane", 9, 0);
  EXPECT_EQ(roster.Kranke[6].LeP, 10);
  EXPECT_TRUE(roster.Kranke[6].Anbehandelt);
}

TEST_F(TreatTest, EmptyNameTreatsEveryUntendedPatient) {
  Treat("", 1, 4);
  for (int n : {1, 2, 9, 137}) {
    EXPECT_EQ(roster.Kranke[n].LeP, 14);
    EXPECT_TRUE(roster.Kranke[n].Anbehandelt);
    EXPECT_EQ(roster.Kranke[n].Behandelnder, "");
  }
}

TEST_F(TreatTest, ExtremeAmountsNeitherWrapNorStopBelow) {
  Treat("Tamberic", kMax, kMin);
  EXPECT_EQ(roster.Kranke[3].LeP, 32);
  EXPECT_EQ(roster.Kranke[4].LeP, kMin + 10);
  Treat("Tamberic", kMin, 0);
  EXPECT_EQ(roster.Kranke[4].LeP, kMin);
}

struct AddLePCase {
  const char* name;
  std::int32_t lep;
  std::int32_t amount;
  std::int32_t expected;
};

class AddLePTest : public ::testing::TestWithParam<AddLePCase> {};

TEST_P(AddLePTest, ChangesOnePatient) {
  const AddLePCase& c = GetParam();
  Roster roster;
  roster.Kranke[12].LeP = c.lep;
  AddLeP(roster, 12, c.amount);
  EXPECT_EQ(roster.Kranke[12].LeP, c.expected);
  EXPECT_EQ(roster.Kranke[11].LeP, 0);
  EXPECT_EQ(roster.Kranke[13].LeP, 0);
}

constexpr AddLePCase kAmounts[] = {
    {"LossBelowZero", 10, -40, -30},
    {"LargestAmountStopsAtTheCeiling", 5, kMax, 32},
    {"AboveTheCeilingLosingTooLittle", 40, -3, 32},
    {"AboveTheCeilingPlusZero", 40, 0, 32},
    {"Zero", 5, 0, 5},
    {"LowestAmount", -3, kMin, kMin},
    {"LossFromTheLowest", kMin, -1, kMin},
};

INSTANTIATE_TEST_SUITE_P(Amounts, AddLePTest, ::testing::ValuesIn(kAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssignHealerTest, StoresTheTextVerbatimAndKeepsTheTreatmentMark) {
  Roster roster;
  roster.Kranke[3] = TKranker{3, 5, 14, "Geheilt", true};
  AssignHealer(roster, 3, "Tamberic");
  EXPECT_EQ(roster.Kranke[3], (TKranker{3, 5, 14, "Tamberic", true}));
  AssignHealer(roster, 3, "");
  EXPECT_EQ(roster.Kranke[3].Behandelnder, "");
  EXPECT_TRUE(roster.Kranke[3].Anbehandelt);
}

TEST(AssignHealerTest, ATypedMarkerIsNeverCounted) {
  Roster roster;
  roster.Kranke[3] = TKranker{3, -5, 8, "", false};
  AssignHealer(roster, 3, "Boron");
  StatusPass(roster);
  EXPECT_EQ(roster.TotZahl, 0);
  EXPECT_EQ(roster.Kranke[3].Behandelnder, "Boron");
}

TEST(SpecialHealingTest, EndsTheIllnessAndNothingElse) {
  Roster roster;
  roster.Kranke[4] = TKranker{4, 6, 3, "Elvane", false};
  SpecialHealing(roster, 4);
  EXPECT_EQ(roster.Kranke[4], (TKranker{4, 6, 14, "Elvane", false}));
  StatusPass(roster);
  EXPECT_EQ(roster.Kranke[4].Behandelnder, "Geheilt");
}

TEST(SpecialHealingTest, DoesNotSaveTheDying) {
  Roster roster;
  for (TKranker& patient : roster.Kranke) patient.Behandelnder = "Elvane";
  roster.Kranke[4] = TKranker{4, -3, 3, "Elvane", false};
  SpecialHealing(roster, 4);
  StatusPass(roster);
  EXPECT_EQ(roster.Kranke[4].Behandelnder, "Boron");
  EXPECT_EQ(roster.TotZahl, 1);
  EXPECT_EQ(roster.GeheiltZahl, 0);
}

}  // namespace
}  // namespace pocken
