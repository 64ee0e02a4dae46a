#include "model/status_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

// Every patient alive, mid-illness and tended, so only what a test sets can be marked.
Roster QuietRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.patients[n] = Patient{n, 20, 5, "", false};
  return roster;
}

struct MarkCase {
  const char* what;
  std::int32_t day;
  std::int32_t lifePoints;
  std::string before{};
  std::string after;
  std::int32_t healed = 0;
  std::int32_t dead = 0;
};

void PrintTo(const MarkCase& c, std::ostream* out) {
  *out << c.what;
}

class StatusMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(StatusMarkTest, MarksAndCounts) {
  const MarkCase& c = GetParam();
  Roster roster = QuietRoster();
  roster.healedCount = 10;
  roster.deadCount = 20;
  roster.patients[42] = Patient{42, c.lifePoints, c.day, c.before, true};

  ApplyStatusMarks(roster);

  EXPECT_EQ(roster.patients[42].healer, c.after);
  EXPECT_EQ(roster.healedCount, 10 + c.healed);
  EXPECT_EQ(roster.deadCount, 20 + c.dead);
  EXPECT_EQ(roster.patients[42].lifePoints, c.lifePoints);
  EXPECT_TRUE(roster.patients[42].treated);
}

// What a case leaves out: the patient starts without a Behandelnder, and no counter grows.
const MarkCase kMarks[] = {
    {.what = "healedWithZero", .day = 14, .lifePoints = 0, .after = "Geheilt", .healed = 1},
    {.what = "deadWithMinusOne", .day = 14, .lifePoints = -1, .after = "Boron", .dead = 1},
    {.what = "lastDayIsNotOver", .day = 13, .lifePoints = 0, .before = "Elvane", .after = "Elvane"},
    {.what = "healerNameReplaced",
     .day = 20,
     .lifePoints = 5,
     .before = "Tamberic",
     .after = "Geheilt",
     .healed = 1},
    {.what = "alreadyHealed", .day = 14, .lifePoints = 5, .before = "Geheilt", .after = "Geheilt"},
    {.what = "deadRevivedIsHealed",
     .day = 14,
     .lifePoints = 0,
     .before = "Boron",
     .after = "Geheilt",
     .healed = 1},
    {.what = "healedFallenIsDead",
     .day = 20,
     .lifePoints = -3,
     .before = "Geheilt",
     .after = "Boron",
     .dead = 1},
    {.what = "alreadyDead", .day = 5, .lifePoints = -1, .before = "Boron", .after = "Boron"},
    {.what = "diesMidIllness",
     .day = 5,
     .lifePoints = -1,
     .before = "Tamberic",
     .after = "Boron",
     .dead = 1},
    {.what = "aboveCeilingIsHealed", .day = 14, .lifePoints = 33, .after = "Geheilt", .healed = 1},
    {.what = "markerComparedExactly",
     .day = 14,
     .lifePoints = 3,
     .before = "geheilt",
     .after = "Geheilt",
     .healed = 1},
};

INSTANTIATE_TEST_SUITE_P(Rules, StatusMarkTest, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(StatusMarkTest, MarksAgainAfterAHealerOverwritesTheMarker) {
  Roster roster = QuietRoster();
  roster.patients[7].dayOfIllness = 14;
  ApplyStatusMarks(roster);
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.healedCount, 1);

  AssignHealer(roster, 7, "Elvane");
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.patients[7].healer, "Geheilt");
  EXPECT_EQ(roster.healedCount, 2);
}

TEST(StatusMarkTest, CountersStayAtTheirLargestValue) {
  Roster roster = QuietRoster();
  roster.healedCount = std::numeric_limits<std::int32_t>::max();
  roster.deadCount = std::numeric_limits<std::int32_t>::max();
  roster.patients[1] = Patient{1, 0, 14, "", false};
  roster.patients[2] = Patient{2, -1, 3, "", false};
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.healedCount, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(roster.deadCount, std::numeric_limits<std::int32_t>::max());
}

TEST(HealerTallyTest, ListsDistinctValuesInOrderOfFirstAppearance) {
  Roster roster = QuietRoster();
  roster.patients[2].healer = "Tamberic";
  roster.patients[4].healer = "Elvane";
  roster.patients[9].healer = "Tamberic";
  roster.patients[30].healer = "Boron";
  roster.patients[31].healer = "tamberic";
  roster.patients[137].healer = "Elvane";
  const std::vector<HealerCount> expected{
      {"Tamberic", 2}, {"Elvane", 2}, {"Boron", 1}, {"tamberic", 1}};
  EXPECT_EQ(HealerTally(roster), expected);
}

TEST(HealerTallyTest, EmptyWhenNobodyIsTended) {
  EXPECT_TRUE(HealerTally(QuietRoster()).empty());
}

TEST(StatusPassTest, TallyIsTakenBeforeTheMarks) {
  Roster roster = QuietRoster();
  roster.patients[5] = Patient{5, 3, 14, "", false};
  roster.patients[6] = Patient{6, -4, 8, "Elvane", false};

  const StatusReport first = StatusPass(roster);
  EXPECT_EQ(first.tally, (std::vector<HealerCount>{{"Elvane", 1}}));
  EXPECT_EQ(first.patientRows[4].healer, "Geheilt");
  EXPECT_EQ(first.patientRows[5].healer, "Boron");
  EXPECT_EQ(first.healedCount, 1);
  EXPECT_EQ(first.deadCount, 1);

  const StatusReport second = StatusPass(roster);
  EXPECT_EQ(second.tally, (std::vector<HealerCount>{{"Geheilt", 1}, {"Boron", 1}}));
  EXPECT_EQ(second.healedCount, 1);
  EXPECT_EQ(second.deadCount, 1);
}

TEST(StatusPassTest, RightAfterAReset) {
  Roster roster;
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  ResetOutbreak(roster, random);
  const StatusReport report = StatusPass(roster);
  EXPECT_TRUE(report.tally.empty());
  EXPECT_EQ(report.bandCounts, (std::array<std::int32_t, kBandCount>{7, 30, 41, 24, 16, 9, 10}));
  EXPECT_EQ(report.lastDayCount, 0);
  EXPECT_EQ(report.healedCount, 1);
  EXPECT_EQ(report.deadCount, 0);
  ASSERT_EQ(report.patientRows.size(), 137u);
  EXPECT_EQ(report.patientRows[136], (PatientRow{"137", "32", "4", "", "O"}));
}

TEST(StatusPassTest, PatientRowsAreDecimalTextsAndAMark) {
  Roster roster = QuietRoster();
  roster.patients[1] = Patient{-7, -30, 0, "Qu\xEEntorin", true};
  roster.patients[2] = Patient{std::numeric_limits<std::int32_t>::min(), 32, 12, "Boron", false};
  const std::vector<PatientRow> rows = PatientRows(roster);
  EXPECT_EQ(rows[0], (PatientRow{"-7", "-30", "0", "Qu\xEEntorin", "X"}));
  EXPECT_EQ(rows[1], (PatientRow{"-2147483648", "32", "12", "Boron", "O"}));
  EXPECT_EQ(rows[0].Texts(),
            (std::array<std::string_view, 5>{"-7", "-30", "0", "Qu\xEEntorin", "X"}));
}

// A name from a save file may run to gigabytes: the pass views it, or moves it when a mark
// replaces it, and never copies it.
TEST(StatusPassTest, LongNamesAreViewedOrMovedNotCopied) {
  const std::string longName = std::string(std::size_t{1} << 20, 'x') + "end";
  Roster roster = QuietRoster();
  roster.patients[3].healer = longName;
  roster.patients[5] = Patient{5, 3, 14, longName + "2", false};  // healed in this pass
  const char* const tended = roster.patients[3].healer.data();
  const char* const healed = roster.patients[5].healer.data();

  const StatusReport report = StatusPass(roster);
  EXPECT_EQ(report.patientRows[2].healer, longName);
  EXPECT_EQ(report.patientRows[2].healer.data(), tended);
  EXPECT_EQ(report.patientRows[4].healer, "Geheilt");
  ASSERT_EQ(report.tally.size(), 2u);
  EXPECT_EQ(report.tally[0], (HealerCount{longName, 1}));
  EXPECT_EQ(report.tally[0].healer.data(), tended);
  EXPECT_EQ(report.tally[1], (HealerCount{longName + "2", 1}));
  EXPECT_EQ(report.tally[1].healer.data(), healed);
}

TEST(StatusPassTest, BandsLeaveOutLifePointsBelowZeroAndAboveCeiling) {
  Roster roster = QuietRoster();  // everyone on 20: "schwach"
  roster.patients[1].lifePoints = -1;
  roster.patients[2].lifePoints = 33;
  roster.patients[3].lifePoints = 0;
  roster.patients[4].lifePoints = 32;
  const std::array<std::int32_t, kBandCount> expected{1, 0, 0, 0, 133, 0, 1};
  EXPECT_EQ(BandCounts(roster), expected);
}

TEST(StatusPassTest, LastDayCountsTheLivingOnDayThirteen) {
  Roster roster = QuietRoster();
  roster.patients[1] = Patient{1, 0, 13, "", false};
  roster.patients[2] = Patient{2, 25, 13, "Boron", false};
  roster.patients[3] = Patient{3, -1, 13, "", false};
  roster.patients[4] = Patient{4, 5, 12, "", false};
  roster.patients[5] = Patient{5, 5, 14, "", false};
  EXPECT_EQ(LastDayCount(roster), 2);
}

}  // namespace
}  // namespace pocken
