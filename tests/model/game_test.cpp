#include "model/game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

using test_support::ScriptedRandom;

// Everyone alive, mid-illness and untended; a case adds patient 5 as it needs it.
Roster QuietRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.patients[n] = Patient{n, 20, 5, "", false};
  return roster;
}

Game GameWith(Roster roster) {
  return Game(std::move(roster), std::make_unique<ScriptedRandom>(ScriptedRandom::Lowest));
}

// The tally as "healer:patients" lines.
std::vector<std::string> Lines(const StatusReport& report) {
  std::vector<std::string> lines;
  for (const HealerCount& count : report.tally) {
    lines.push_back(std::string(count.healer) + ":" + std::to_string(count.patients));
  }
  return lines;
}

// One command on a quiet roster with patient 5 as given. The tally shows how many passes ran:
// a pass tallies before it marks, so after one pass a patient marked now still shows under
// its healer, after two under its mark.
struct CommandCase {
  const char* name;
  Patient patient5;
  std::function<StatusReport(Game&)> command;
  std::vector<std::string> tally;
  std::string healer5;  // patient 5's healer afterwards
  std::int32_t healed = 0;
  std::int32_t dead = 0;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.name;
}

class GameCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(GameCommandTest, RunsItsPassesAndReportsTheLast) {
  const CommandCase& c = GetParam();
  Roster roster = QuietRoster();
  roster.patients[5] = c.patient5;
  Game game = GameWith(roster);

  const StatusReport report = c.command(game);

  EXPECT_EQ(Lines(report), c.tally);
  EXPECT_EQ(game.roster().patients[5].healer, c.healer5);
  EXPECT_EQ(game.roster().healedCount, c.healed);
  EXPECT_EQ(game.roster().deadCount, c.dead);
  EXPECT_EQ(report.healedCount, c.healed);
  EXPECT_EQ(report.deadCount, c.dead);
  EXPECT_EQ(report.patientRows, PatientRows(game.roster()));
}

const Patient kEndsToday{5, 30, 13, "Elvane", false};  // survives day 13 and is healed
const Patient kMidIllness{5, 10, 5, "Elvane", false};
const Patient kMidIllnessTreated{5, 10, 5, "Elvane", true};
const Patient kHealedUnmarked{5, 10, 14, "Elvane", false};

const CommandCase kCommands[] = {
    {"NextDayRunsTwoPasses",
     kEndsToday,
     [](Game& g) { return g.NextDay(); },
     {"Geheilt:1"},
     "Geheilt",
     1},
    {"LifePointsRunTwoPasses",
     kMidIllness,
     [](Game& g) { return g.AddLifePoints(5, -40); },
     {"Boron:1"},
     "Boron",
     0,
     1},
    {"SpecialHealingRunsTwoPasses",
     kMidIllness,
     [](Game& g) { return g.SpecialHealing(5); },
     {"Geheilt:1"},
     "Geheilt",
     1},
    {"AssignmentRunsOnePass",
     kHealedUnmarked,
     [](Game& g) { return g.AssignHealer(3, "Quintorin"); },
     {"Quintorin:1", "Elvane:1"},
     "Geheilt",
     1},
    {"RefreshRunsOnePass",
     kHealedUnmarked,
     [](Game& g) { return g.Refresh(); },
     {"Elvane:1"},
     "Geheilt",
     1},
    {"LoadRunsOnePass",
     kMidIllness,
     [](Game& g) {
       Roster loaded = QuietRoster();
       loaded.patients[5] = kHealedUnmarked;
       return g.Load(loaded);
     },
     {"Elvane:1"},
     "Geheilt",
     1},
    {"FirstTreatmentRunsOnePass",
     kMidIllness,
     [](Game& g) { return g.TreatFirstTimers("Elvane", -20); },
     {"Elvane:1"},
     "Boron",
     0,
     1},
    {"FollowUpsAloneRunOnePass",
     kMidIllnessTreated,
     [](Game& g) { return *g.TreatFollowUps("Elvane", -20); },
     {"Elvane:1"},
     "Boron",
     0,
     1},
    {"ResetStartsTheHealedCountAtOne",
     kHealedUnmarked,
     [](Game& g) { return g.ResetOutbreak(); },
     {},
     "",
     1},
};

INSTANTIATE_TEST_SUITE_P(Commands, GameCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Tamberic's follow-up patient 10 and first-timer 20, both at 3 life points.
Game TwoGroups() {
  Roster roster = QuietRoster();
  roster.patients[10] = Patient{10, 3, 5, "Tamberic", true};
  roster.patients[20] = Patient{20, 3, 5, "Tamberic", false};
  return GameWith(roster);
}

TEST(GameTreatmentTest, PlansBothGroupsOfTheHealerOnly) {
  const Game game = TwoGroups();
  const TreatmentPlan tamberic = game.PlanTreatment("Tamberic");
  EXPECT_TRUE(tamberic.followUps);
  EXPECT_TRUE(tamberic.firstTreatments);
  EXPECT_FALSE(game.PlanTreatment("tamberic").HasPatients());
}

TEST(GameTreatmentTest, FollowUpsWaitForTheFirstTreatmentBeforeAnyPass) {
  Game game = TwoGroups();

  EXPECT_FALSE(game.TreatFollowUps("Tamberic", -10).has_value());
  // No pass yet: a command that stops here leaves patient 10 unmarked and uncounted.
  EXPECT_EQ(game.roster().patients[10].lifePoints, -7);
  EXPECT_EQ(game.roster().patients[10].healer, "Tamberic");
  EXPECT_EQ(game.roster().deadCount, 0);
  EXPECT_EQ(game.roster().patients[20].lifePoints, 3);

  const StatusReport report = game.TreatFirstTimers("Tamberic", 100);
  EXPECT_EQ(Lines(report), std::vector<std::string>{"Tamberic:2"});
  EXPECT_EQ(game.roster().patients[10].healer, "Boron");
  EXPECT_EQ(game.roster().deadCount, 1);
  EXPECT_EQ(game.roster().patients[20].lifePoints, kLifePointsCeiling);
  EXPECT_TRUE(game.roster().patients[20].treated);
}

TEST(GameStateTest, AFreshGameIsSeededOnceAndAGivenStateIsNot) {
  auto fresh = std::make_unique<ScriptedRandom>();
  const ScriptedRandom& freshRandom = *fresh;
  const Game game(std::move(fresh));
  EXPECT_EQ(freshRandom.randomizeCalls(), 1);
  EXPECT_EQ(game.roster(), Roster{});

  auto given = std::make_unique<ScriptedRandom>();
  const ScriptedRandom& givenRandom = *given;
  const Game restored(QuietRoster(), std::move(given));
  EXPECT_EQ(givenRandom.randomizeCalls(), 0);
  EXPECT_EQ(restored.roster(), QuietRoster());
}

TEST(GameStateTest, ACopyDrawsTheSameDaysAndChangesAlone) {
  Game game(std::make_unique<ClockSeededRandom>());
  game.ResetOutbreak();
  Game copy = game;

  game.NextDay();
  copy.NextDay();
  EXPECT_EQ(copy.roster(), game.roster());

  copy.AssignHealer(137, "Elvane");
  EXPECT_EQ(game.roster().patients[137].healer, "");
  game = copy;
  EXPECT_EQ(game.roster().patients[137].healer, "Elvane");
  game.NextDay();
  copy.NextDay();
  EXPECT_EQ(copy.roster(), game.roster());
}

// Patients 10 and 11 of Elvane treated before, 12 never; the pass has marked nobody.
Roster TendedRoster() {
  Roster roster = QuietRoster();
  roster.patients[10] = Patient{10, 30, 5, "Elvane", true};
  roster.patients[11] = Patient{11, 10, 5, "Elvane", true};
  roster.patients[12] = Patient{12, 5, 5, "Elvane", false};
  return roster;
}

struct GameChangeCase {
  const char* name;
  std::function<void(Game&)> command;
  bool changes;
};

void PrintTo(const GameChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class GameChangeTest : public ::testing::TestWithParam<GameChangeCase> {};

TEST_P(GameChangeTest, AGameIsEqualToItsCopyUntilACommandChangesIt) {
  Game game(TendedRoster(), std::make_unique<ClockSeededRandom>());
  const Game before = game;
  ASSERT_TRUE(game == before);
  GetParam().command(game);
  EXPECT_EQ(game != before, GetParam().changes);
}

const GameChangeCase kGameChanges[] = {
    {"Refresh", [](Game& g) { g.Refresh(); }, false},
    {"TheSameHealer", [](Game& g) { g.AssignHealer(10, "Elvane"); }, false},
    {"NothingAdded", [](Game& g) { g.AddLifePoints(11, 0); }, false},
    {"ALoadOfTheSameRoster", [](Game& g) { g.Load(g.roster()); }, false},
    {"MoreLifePoints", [](Game& g) { g.AddLifePoints(1, 4); }, true},
    {"AnotherHealer", [](Game& g) { g.AssignHealer(10, "Tamberic"); }, true},
    {"AFollowUpTreatment", [](Game& g) { g.TreatFollowUps("Elvane", 1); }, true},
    {"ADay", [](Game& g) { g.NextDay(); }, true},
    {"AReset", [](Game& g) { g.ResetOutbreak(); }, true},
};

INSTANTIATE_TEST_SUITE_P(Commands, GameChangeTest, ::testing::ValuesIn(kGameChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameEqualityTest, TheRosterAndTheGeneratorsStateCount) {
  const Game game(TendedRoster(), std::make_unique<ClockSeededRandom>());
  EXPECT_TRUE(Game(TendedRoster(), std::make_unique<ClockSeededRandom>()) == game);
  EXPECT_TRUE(Game(TendedRoster(), game.random().Clone()) == game);
  EXPECT_FALSE(Game(QuietRoster(), game.random().Clone()) == game);
  std::unique_ptr<RandomSource> ahead = game.random().Clone();
  ahead->Random(6);
  EXPECT_FALSE(Game(TendedRoster(), std::move(ahead)) == game);
}

// A generator that cannot tell its state is the same only as itself.
TEST(GameEqualityTest, AGeneratorThatCannotTellMakesEveryCopyAChange) {
  const Game game = GameWith(TendedRoster());
  const Game copy = game;
  EXPECT_TRUE(game == game);
  EXPECT_FALSE(copy == game);
}

}  // namespace
}  // namespace pocken
