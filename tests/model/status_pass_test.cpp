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
  for (int n = 1; n <= kPatientCount; ++n) roster.Kranke[n] = TKranker{n, 20, 5, "", false};
  return roster;
}

struct MarkCase {
  const char* what;
  std::int32_t day;
  std::int32_t lep;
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
  roster.GeheiltZahl = 10;
  roster.TotZahl = 20;
  roster.Kranke[42] = TKranker{42, c.lep, c.day, c.before, true};

  ApplyStatusMarks(roster);

  EXPECT_EQ(roster.Kranke[42].Behandelnder, c.after);
  EXPECT_EQ(roster.GeheiltZahl, 10 + c.healed);
  EXPECT_EQ(roster.TotZahl, 20 + c.dead);
  EXPECT_EQ(roster.Kranke[42].LeP, c.lep);
  EXPECT_TRUE(roster.Kranke[42].Anbehandelt);
}

// What a case leaves out: the patient starts without a Behandelnder, and no counter grows.
const MarkCase kMarks[] = {
    {.what = "healedWithZero", .day = 14, .lep = 0, .after = "Geheilt", .healed = 1},
    {.what = "deadWithMinusOne", .day = 14, .lep = -1, .after = "Boron", .dead = 1},
    {.what = "lastDayIsNotOver", .day = 13, .lep = 0, .before = "Elvane", .after = "Elvane"},
    {.what = "healerNameReplaced",
     .day = 20,
     .lep = 5,
     .before = "Tamberic",
     .after = "Geheilt",
     .healed = 1},
    {.what = "alreadyHealed", .day = 14, .lep = 5, .before = "Geheilt", .after = "Geheilt"},
    {.what = "deadRevivedIsHealed",
     .day = 14,
     .lep = 0,
     .before = "Boron",
     .after = "Geheilt",
     .healed = 1},
    {.what = "healedFallenIsDead",
     .day = 20,
     .lep = -3,
     .before = "Geheilt",
     .after = "Boron",
     .dead = 1},
    {.what = "alreadyDead", .day = 5, .lep = -1, .before = "Boron", .after = "Boron"},
    {.what = "diesMidIllness",
     .day = 5,
     .lep = -1,
     .before = "Tamberic",
     .after = "Boron",
     .dead = 1},
    {.what = "aboveCeilingIsHealed", .day = 14, .lep = 33, .after = "Geheilt", .healed = 1},
    {.what = "markerComparedExactly",
     .day = 14,
     .lep = 3,
     .before = "geheilt",
     .after = "Geheilt",
     .healed = 1},
};

INSTANTIATE_TEST_SUITE_P(Rules, StatusMarkTest, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(StatusMarkTest, MarksAgainAfterAHealerOverwritesTheMarker) {
  Roster roster = QuietRoster();
  roster.Kranke[7].Krankheitstag = 14;
  ApplyStatusMarks(roster);
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.GeheiltZahl, 1);

  AssignHealer(roster, 7, "Elvane");
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.Kranke[7].Behandelnder, "Geheilt");
  EXPECT_EQ(roster.GeheiltZahl, 2);
}

TEST(StatusMarkTest, CountersStayAtTheirLargestValue) {
  Roster roster = QuietRoster();
  roster.GeheiltZahl = std::numeric_limits<std::int32_t>::max();
  roster.TotZahl = std::numeric_limits<std::int32_t>::max();
  roster.Kranke[1] = TKranker{1, 0, 14, "", false};
  roster.Kranke[2] = TKranker{2, -1, 3, "", false};
  ApplyStatusMarks(roster);
  EXPECT_EQ(roster.GeheiltZahl, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(roster.TotZahl, std::numeric_limits<std::int32_t>::max());
}

TEST(HealerTallyTest, ListsDistinctValuesInOrderOfFirstAppearance) {
  Roster roster = QuietRoster();
  roster.Kranke[2].Behandelnder = "Tamberic";
  roster.Kranke[4].Behandelnder = "Elvane";
  roster.Kranke[9].Behandelnder = "Tamberic";
  roster.Kranke[30].Behandelnder = "Boron";
  roster.Kranke[31].Behandelnder = "tamberic";
  roster.Kranke[137].Behandelnder = "Elvane";
  const std::vector<TCounter> expected{
      {"Tamberic", 2}, {"Elvane", 2}, {"Boron", 1}, {"tamberic", 1}};
  EXPECT_EQ(HealerTally(roster), expected);
}

TEST(HealerTallyTest, EmptyWhenNobodyIsTended) {
  EXPECT_TRUE(HealerTally(QuietRoster()).empty());
}

TEST(StatusPassTest, TallyIsTakenBeforeTheMarks) {
  Roster roster = QuietRoster();
  roster.Kranke[5] = TKranker{5, 3, 14, "", false};
  roster.Kranke[6] = TKranker{6, -4, 8, "Elvane", false};

  const StatusReport first = StatusPass(roster);
  EXPECT_EQ(first.tally, (std::vector<TCounter>{{"Elvane", 1}}));
  EXPECT_EQ(first.patientRows[4].Behandelnder, "Geheilt");
  EXPECT_EQ(first.patientRows[5].Behandelnder, "Boron");
  EXPECT_EQ(first.GeheiltZahl, 1);
  EXPECT_EQ(first.TotZahl, 1);

  const StatusReport second = StatusPass(roster);
  EXPECT_EQ(second.tally, (std::vector<TCounter>{{"Geheilt", 1}, {"Boron", 1}}));
  EXPECT_EQ(second.GeheiltZahl, 1);
  EXPECT_EQ(second.TotZahl, 1);
}

TEST(StatusPassTest, RightAfterAReset) {
  Roster roster;
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  ResetOutbreak(roster, random);
  const StatusReport report = StatusPass(roster);
  EXPECT_TRUE(report.tally.empty());
  EXPECT_EQ(report.bandCounts, (std::array<std::int32_t, kBandCount>{7, 30, 41, 24, 16, 9, 10}));
  EXPECT_EQ(report.lastDayCount, 0);
  EXPECT_EQ(report.GeheiltZahl, 1);
  EXPECT_EQ(report.TotZahl, 0);
  ASSERT_EQ(report.patientRows.size(), 137u);
  EXPECT_EQ(report.patientRows[136], (PatientRow{"137", "32", "4", "", "O"}));
}

TEST(StatusPassTest, PatientRowsAreDecimalTextsAndAMark) {
  Roster roster = QuietRoster();
  roster.Kranke[1] = TKranker{-7, -30, 0, "Qu\xEEntorin", true};
  roster.Kranke[2] = TKranker{std::numeric_limits<std::int32_t>::min(), 32, 12, "Boron", false};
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
  roster.Kranke[3].Behandelnder = longName;
  roster.Kranke[5] = TKranker{5, 3, 14, longName + "2", false};  // healed in this pass
  const char* const tended = roster.Kranke[3].Behandelnder.data();
  const char* const healed = roster.Kranke[5].Behandelnder.data();

  const StatusReport report = StatusPass(roster);
  EXPECT_EQ(report.patientRows[2].Behandelnder, longName);
  EXPECT_EQ(report.patientRows[2].Behandelnder.data(), tended);
  EXPECT_EQ(report.patientRows[4].Behandelnder, "Geheilt");
  ASSERT_EQ(report.tally.size(), 2u);
  EXPECT_EQ(report.tally[0], (TCounter{longName, 1}));
  EXPECT_EQ(report.tally[0].Heiler.data(), tended);
  EXPECT_EQ(report.tally[1], (TCounter{longName + "2", 1}));
  EXPECT_EQ(report.tally[1].Heiler.data(), healed);
}

TEST(StatusPassTest, BandsLeaveOutLifePointsBelowZeroAndAboveCeiling) {
  Roster roster = QuietRoster();  // everyone on 20: "schwach"
  roster.Kranke[1].LeP = -1;
  roster.Kranke[2].LeP = 33;
  roster.Kranke[3].LeP = 0;
  roster.Kranke[4].LeP = 32;
  const std::array<std::int32_t, kBandCount> expected{1, 0, 0, 0, 133, 0, 1};
  EXPECT_EQ(BandCounts(roster), expected);
}

TEST(StatusPassTest, LastDayCountsTheLivingOnDayThirteen) {
  Roster roster = QuietRoster();
  roster.Kranke[1] = TKranker{1, 0, 13, "", false};
  roster.Kranke[2] = TKranker{2, 25, 13, "Boron", false};
  roster.Kranke[3] = TKranker{3, -1, 13, "", false};
  roster.Kranke[4] = TKranker{4, 5, 12, "", false};
  roster.Kranke[5] = TKranker{5, 5, 14, "", false};
  EXPECT_EQ(LastDayCount(roster), 2);
}

}  // namespace
}  // namespace pocken
