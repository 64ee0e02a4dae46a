#include "model/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/game.h"
#include "model/status_pass.h"
#include "model/undo_history.h"
#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

using test_support::ScriptedRandom;

// Everyone healed or dead and marked, so that a day or a pass changes nobody but the patients that
// a case sets up.
Roster SettledRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    roster.patients[n] = Patient{n, 25, 20, std::string(kHealedMark), true};
  }
  roster.patients[2] = Patient{2, -5, 9, std::string(kDeadMark), false};
  roster.healedCount = 130;
  roster.deadCount = 4;
  return roster;
}

Roster With(std::vector<Patient> patients) {
  Roster roster = SettledRoster();
  for (const Patient& patient : patients) roster.patients[patient.id] = patient;
  return roster;
}

// The lowest draw each time: a day of illness costs 1 life point, the last day 9.
Game GameWith(Roster roster) {
  return Game(std::move(roster), std::make_unique<ScriptedRandom>(ScriptedRandom::Lowest));
}

NextDayCommand Night(std::int32_t worse, const Roster& after) {
  return {worse, 0, BandCounts(after), after.healedCount, after.deadCount, LastDayCount(after)};
}

TreatedGroup Group(std::int32_t amount, std::vector<LifePointsChange> reached) {
  return {amount, std::move(reached)};
}

// One command on a game, and the entry that it makes of the rosters before and after it.
struct EntryCase {
  const char* name;
  Roster before;
  std::function<void(Game&)> command;
  std::function<CourseEntry(const Roster& before, const Roster& after)> entry;
  // What the entry must say, from the roster after the command.
  std::function<CourseEntry(const Roster& after)> expected;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.name;
}

class CourseEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CourseEntryTest, NamesWhatTheCommandChanged) {
  const EntryCase& c = GetParam();
  Game game = GameWith(c.before);
  c.command(game);
  EXPECT_EQ(c.entry(c.before, game.roster()), c.expected(game.roster()));
}

// Patient 5 ends its illness today and is healed, 6 dies untended, 7 drops a band, 8 reaches
// its last day within its band.
const Roster kNight = With({{5, 30, 13, "Elvane", true},
                            {6, 1, 5, "", false},
                            {7, 23, 3, "Elvane", true},
                            {8, 20, 12, "Elvane", true}});

// Elvane's follow-ups 10 (held at the ceiling) and 11, and her first-timer 12.
const Roster kElvane = With({{10, 30, 5, "Elvane", true},
                             {11, 10, 5, "Elvane", true},
                             {12, 5, 5, "Elvane", false},
                             {13, 2, 5, "Tamberic", true}});

const Roster kIll = With({{14, 20, 5, "Elvane", false}, {15, 20, 13, "", false}});

const EntryCase kEntries[] = {
    {"ResetNamesNoPatient", kNight, [](Game& g) { g.ResetOutbreak(); },
     [](const Roster&, const Roster& after) { return ResetEntry(after); },
     [](const Roster&) {
       return CourseEntry{0, ResetCommand{}, {}};
     }},
    {"NextDayNamesTheDeadTheHealedAndTheMoves", kNight, [](Game& g) { g.NextDay(); }, NextDayEntry,
     // 5 falls from stabil to schwach and 7 from angeschlagen to schwach; 6 leaves the bands.
     [](const Roster& after) {
       return CourseEntry{0, Night(2, after), {{6}, {5}}};
     }},
    {"AssignmentNamesPatientAndHealer", kIll, [](Game& g) { g.AssignHealer(15, "Quintorin"); },
     [](const Roster& before, const Roster& after) {
       return HealerEntry(before, after, 15, "Quintorin");
     },
     [](const Roster&) {
       return CourseEntry{0, HealerCommand{15, {"Quintorin", false}}, {}};
     }},
    {"AssignmentOfNoHealer", kIll, [](Game& g) { g.AssignHealer(14, ""); },
     [](const Roster& before, const Roster& after) { return HealerEntry(before, after, 14, ""); },
     [](const Roster&) {
       return CourseEntry{0, HealerCommand{14, {"", false}}, {}};
     }},
    // A healed patient given a healer again is marked again by the pass.
    {"AssignmentOverAHealedPatient", kIll, [](Game& g) { g.AssignHealer(3, "Quintorin"); },
     [](const Roster& before, const Roster& after) {
       return HealerEntry(before, after, 3, "Quintorin");
     },
     [](const Roster&) {
       return CourseEntry{0, HealerCommand{3, {"Quintorin", false}}, {{}, {3}}};
     }},
    // Assigning a mark's text is no mark of the pass.
    {"AssignmentOfTheDeadMark", kIll, [](Game& g) { g.AssignHealer(14, "Boron"); },
     [](const Roster& before, const Roster& after) {
       return HealerEntry(before, after, 14, "Boron");
     },
     [](const Roster&) {
       return CourseEntry{0, HealerCommand{14, {"Boron", false}}, {}};
     }},
    {"TreatmentNamesEachGroupAndItsPatients", kElvane,
     [](Game& g) {
       g.TreatFollowUps("Elvane", 5);
       g.TreatFirstTimers("Elvane", 3);
     },
     [](const Roster& before, const Roster& after) {
       return TreatEntry(before, after, "Elvane", 5, 3);
     },
     [](const Roster&) {
       TreatCommand treat{
           {"Elvane", false}, Group(5, {{10, 30, 32}, {11, 10, 15}}), Group(3, {{12, 5, 8}})};
       return CourseEntry{0, treat, {}};
     }},
    {"TreatmentStoppedBeforeItsFirstTreatments", kElvane,
     [](Game& g) { g.TreatFollowUps("Elvane", 5); },
     [](const Roster& before, const Roster& after) {
       return TreatEntry(before, after, "Elvane", 5, std::nullopt);
     },
     [](const Roster&) {
       TreatCommand treat{{"Elvane", false}, Group(5, {{10, 30, 32}, {11, 10, 15}}), {}};
       return CourseEntry{0, treat, {}};
     }},
    {"TreatmentThatKills", kElvane, [](Game& g) { g.TreatFollowUps("Tamberic", -5); },
     [](const Roster& before, const Roster& after) {
       return TreatEntry(before, after, "Tamberic", -5, std::nullopt);
     },
     [](const Roster&) {
       TreatCommand treat{{"Tamberic", false}, Group(-5, {{13, 2, -3}}), {}};
       return CourseEntry{0, treat, {{13}, {}}};
     }},
    {"SpecialEffectNamesTheChange", kIll, [](Game& g) { g.AddLifePoints(14, 5); },
     [](const Roster& before, const Roster& after) {
       return SpecialEffectEntry(before, after, 14, 5);
     },
     [](const Roster&) {
       return CourseEntry{0, SpecialEffectCommand{5, {14, 20, 25}}, {}};
     }},
    {"SpecialEffectThatKills", kIll, [](Game& g) { g.AddLifePoints(14, -21); },
     [](const Roster& before, const Roster& after) {
       return SpecialEffectEntry(before, after, 14, -21);
     },
     [](const Roster&) {
       return CourseEntry{0, SpecialEffectCommand{-21, {14, 20, -1}}, {{14}, {}}};
     }},
    {"SpecialHealingNamesTheDayBefore", kIll, [](Game& g) { g.SpecialHealing(15); },
     [](const Roster& before, const Roster& after) {
       return SpecialHealingEntry(before, after, 15);
     },
     [](const Roster&) {
       return CourseEntry{0, SpecialHealingCommand{15, 13}, {{}, {15}}};
     }},
    {"LoadNamesNoPatient", kIll, [](Game& g) { g.Load(kNight); },
     [](const Roster&, const Roster& after) { return LoadEntry(after, true); },
     [](const Roster&) {
       return CourseEntry{0, LoadCommand{true}, {}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, CourseEntryTest, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// A roster that no pass has settled: patients 20 and 21 wait for their marks, which the pass
// of any command gives them.
Roster Unsettled(std::int32_t counters) {
  Roster roster = kIll;
  roster.patients[20] = Patient{20, -4, 7, "Elvane", false};
  roster.patients[21] = Patient{21, 9, 14, "Elvane", false};
  roster.healedCount = roster.deadCount = counters;
  return roster;
}

class UnsettledRosterTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(UnsettledRosterTest, ACommandOnOnePatientNamesEveryMarkOfItsPass) {
  const Roster before = Unsettled(GetParam());
  Game game = GameWith(before);
  game.AddLifePoints(14, -30);
  EXPECT_EQ(SpecialEffectEntry(before, game.roster(), 14, -30).outcome,
            (CourseOutcome{{14, 20}, {21}}));
}

// At their end the counters cannot tell how many marks there were.
INSTANTIATE_TEST_SUITE_P(Counters, UnsettledRosterTest,
                         ::testing::Values(0, std::numeric_limits<std::int32_t>::max()));

struct CeilingCase {
  std::int32_t before;
  std::int32_t amount;
  bool held;
};

class HeldAtCeilingTest : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(HeldAtCeilingTest, TellsWhereTheCeilingHeldBack) {
  const CeilingCase& c = GetParam();
  EXPECT_EQ(HeldAtCeiling({1, c.before, 0}, c.amount), c.held);
}

INSTANTIATE_TEST_SUITE_P(Amounts, HeldAtCeilingTest,
                         ::testing::Values(CeilingCase{27, 5, false}, CeilingCase{28, 5, true},
                                           CeilingCase{40, 0, true}, CeilingCase{40, -8, false},
                                           CeilingCase{std::numeric_limits<std::int32_t>::max(),
                                                       std::numeric_limits<std::int32_t>::max(),
                                                       true}));

TEST(CourseNameTest, KeepsAsMuchOfANameAsTheWindowShows) {
  EXPECT_EQ(CourseName::Of("Elvane"), (CourseName{"Elvane", false}));
  const std::string exact(kCourseNameLength, 'x');
  EXPECT_EQ(CourseName::Of(exact), (CourseName{exact, false}));
  EXPECT_EQ(CourseName::Of(exact + "yz"), (CourseName{exact, true}));
}

// A game and its course as the window keeps them: a command's entry is recorded only where the
// command changed the game.
class Session {
 public:
  explicit Session(Roster roster)
      : game_(std::move(roster), std::make_unique<ClockSeededRandom>()), course_(game_.roster()) {}

  void Reset() {
    Run([](Game& g) { g.ResetOutbreak(); },
        [](const Roster&, const Roster& after) { return ResetEntry(after); });
  }
  void NextDay() {
    Run([](Game& g) { g.NextDay(); }, NextDayEntry);
  }
  void Assign(int n, const std::string& healer) {
    Run([&](Game& g) { g.AssignHealer(n, healer); },
        [&](const Roster& before, const Roster& after) {
          return HealerEntry(before, after, n, healer);
        });
  }
  void Treat(const std::string& healer, std::int32_t followUp, std::int32_t firstTreatment) {
    const TreatmentPlan plan = game_.PlanTreatment(healer);
    std::optional<std::int32_t> followUpAmount;
    std::optional<std::int32_t> firstTreatmentAmount;
    if (plan.followUps) followUpAmount = followUp;
    if (plan.firstTreatments) firstTreatmentAmount = firstTreatment;
    Run(
        [&](Game& g) {
          if (plan.followUps) g.TreatFollowUps(healer, followUp);
          if (plan.firstTreatments) g.TreatFirstTimers(healer, firstTreatment);
          if (!plan.HasPatients()) g.Refresh();
        },
        [&](const Roster& before, const Roster& after) {
          return TreatEntry(before, after, healer, followUpAmount, firstTreatmentAmount);
        });
  }
  void AddLifePoints(int n, std::int32_t amount) {
    Run([&](Game& g) { g.AddLifePoints(n, amount); },
        [&](const Roster& before, const Roster& after) {
          return SpecialEffectEntry(before, after, n, amount);
        });
  }
  void SpecialHealing(int n) {
    Run([&](Game& g) { g.SpecialHealing(n); },
        [&](const Roster& before, const Roster& after) {
          return SpecialHealingEntry(before, after, n);
        });
  }
  void Load(const Roster& roster, std::optional<Course> carried) {
    const Game before = game_;
    game_.Load(roster);
    if (game_ != before) course_ = CourseAfterLoad(std::move(carried), game_.roster());
  }

  const Game& game() const { return game_; }
  const Course& course() const { return course_; }

 private:
  template <typename Command, typename Entry>
  void Run(Command command, Entry entry) {
    const Game before = game_;
    command(game_);
    if (game_ != before) course_.Record(entry(before.roster(), game_.roster()), game_.roster());
  }

  Game game_;
  Course course_;
};

// A session of every command, some of which change nothing.
void PlayAnOutbreak(Session& session) {
  session.Reset();
  session.Assign(3, "Elvane");
  session.Assign(3, "Elvane");
  session.Assign(40, "Elvane");
  session.Assign(90, "Tamberic");
  for (int day = 1; day <= 16; ++day) {
    session.Treat("Elvane", day % 4, 6);
    session.Treat("Niemand", 3, 3);
    if (day % 5 == 0) session.AddLifePoints(day, -6);
    if (day % 7 == 0) session.SpecialHealing(day * 2);
    session.AddLifePoints(120, 0);
    session.NextDay();
  }
}

TEST(CourseTest, AFreshCourseIsTagZeroOfItsGame) {
  const Roster roster = kNight;
  const Course course(roster);
  EXPECT_EQ(course.Days(), std::vector<CourseDay>{CourseDayOf(0, roster)});
  EXPECT_EQ(course.EntryCount(), 0u);
  EXPECT_EQ(course.Newest(), nullptr);
}

TEST(CourseTest, EveryDayEndsAsItsGame) {
  Session session{Roster{}};
  session.Reset();
  std::vector<CourseDay> expected;
  for (int day = 0; day <= 15; ++day) {
    session.Assign(day + 1, "Elvane");
    session.Treat("Elvane", 2, 4);
    session.AddLifePoints(day + 50, day % 2 == 0 ? 7 : -30);
    session.SpecialHealing(day + 80);
    EXPECT_EQ(session.course().Today(), CourseDayOf(day, session.game().roster()));
    expected.push_back(CourseDayOf(day, session.game().roster()));
    if (day < 15) session.NextDay();
  }
  EXPECT_EQ(session.course().Days(), expected);
}

TEST(CourseTest, EntriesAreGroupedByDayNewestLast) {
  Session session{Roster{}};
  PlayAnOutbreak(session);
  const Course& course = session.course();
  const std::vector<const CourseEntry*> entries = course.Entries();
  ASSERT_FALSE(entries.empty());
  EXPECT_TRUE(std::holds_alternative<ResetCommand>(entries.front()->action));
  EXPECT_EQ(entries.front()->day, 0);
  EXPECT_EQ(course.Newest(), entries.back());
  EXPECT_TRUE(std::holds_alternative<NextDayCommand>(entries.back()->action));
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const bool nextDay = std::holds_alternative<NextDayCommand>(entries[i]->action);
    EXPECT_EQ(entries[i]->day, entries[i - 1]->day + (nextDay ? 1 : 0));
  }
  EXPECT_EQ(course.Today().day, 16);
  EXPECT_EQ(course.DayCount(), 17u);
}

TEST(CourseTest, ACommandThatChangesNothingRecordsNoEntry) {
  Session session{Roster{}};
  session.Reset();
  session.Assign(3, "Elvane");
  const Course before = session.course();
  session.Assign(3, "Elvane");     // the same healer
  session.Treat("Niemand", 4, 4);  // nobody's healer
  session.AddLifePoints(3, 0);     // nothing added
  EXPECT_EQ(session.course(), before);
  EXPECT_EQ(session.course().EntryCount(), 2u);
}

TEST(CourseTest, AResetBeginsANewCourse) {
  Session session{Roster{}};
  PlayAnOutbreak(session);
  session.Reset();
  EXPECT_EQ(session.course().DayCount(), 1u);
  EXPECT_EQ(session.course().EntryCount(), 1u);
  EXPECT_EQ(session.course().Today(), CourseDayOf(0, session.game().roster()));
}

TEST(CourseTest, ALoadGoesOnWithTheFilesCourseOrBeginsOne) {
  Session played{Roster{}};
  PlayAnOutbreak(played);
  const Course carried = played.course();

  Session session{Roster{}};
  session.Reset();
  session.Load(played.game().roster(), carried);
  EXPECT_EQ(session.course().DayCount(), carried.DayCount());
  EXPECT_EQ(session.course().EntryCount(), carried.EntryCount() + 1);
  EXPECT_EQ(session.course().Newest()->action, CourseAction{LoadCommand{true}});
  EXPECT_EQ(session.course().Newest()->day, carried.Today().day);

  session.Load(kNight, std::nullopt);
  EXPECT_EQ(session.course().DayCount(), 1u);
  EXPECT_EQ(session.course().EntryCount(), 1u);
  EXPECT_EQ(session.course().Newest()->action, CourseAction{LoadCommand{false}});
  EXPECT_EQ(session.course().Today(), CourseDayOf(0, kNight));
}

TEST(CourseTest, CopiesShareTheirEntriesAndChangeAlone) {
  Session session{Roster{}};
  PlayAnOutbreak(session);
  const Course kept = session.course();
  const std::vector<const CourseEntry*> keptEntries = kept.Entries();

  session.NextDay();
  session.Assign(7, "Quintorin");
  EXPECT_EQ(kept.Entries(), keptEntries);
  EXPECT_EQ(kept.EntryCount(), keptEntries.size());
  const std::vector<const CourseEntry*> grown = session.course().Entries();
  ASSERT_EQ(grown.size(), keptEntries.size() + 2);
  // The same entries, not copies of them.
  EXPECT_TRUE(std::equal(keptEntries.begin(), keptEntries.end(), grown.begin()));
  EXPECT_NE(session.course(), kept);
}

// Undo keeps the course beside each step and brings back the one before the command.
TEST(CourseTest, UndoAndRedoBringBackEachCourse) {
  Session session{Roster{}};
  session.Reset();
  UndoHistory<Course> history(100, 1000);
  std::vector<Course> seen{session.course()};
  for (int n = 1; n <= 5; ++n) {
    history.Record(session.course(), 1);
    if (n % 2 == 0) {
      session.NextDay();
    } else {
      session.Assign(n, "Elvane");
    }
    seen.push_back(session.course());
  }
  Course course = session.course();
  for (int back = 4; back >= 1; --back) {
    course = history.Undo(course, 1);
    EXPECT_EQ(course, seen[static_cast<std::size_t>(back)]);
  }
  for (int forward = 2; forward <= 5; ++forward) {
    course = history.Redo(course, 1);
    EXPECT_EQ(course, seen[static_cast<std::size_t>(forward)]);
  }
}

TEST(CourseAssembleTest, TheDaysAndEntriesOfACourseMakeItAgain) {
  Session session{Roster{}};
  PlayAnOutbreak(session);
  const Course& course = session.course();
  std::vector<CourseEntry> entries;
  for (const CourseEntry* entry : course.Entries()) entries.push_back(*entry);
  EXPECT_EQ(Course::Assemble(course.Days(), entries, 0), course);
}

// The parts of a course played to day 3, and what a case changes in them.
struct Parts {
  std::vector<CourseDay> days;
  std::vector<CourseEntry> entries;
  std::uint32_t dropped = 0;
};

Parts PartsOfAShortCourse() {
  Session session{Roster{}};
  session.Reset();
  session.Assign(130, "Elvane");
  for (int day = 1; day <= 3; ++day) {
    session.NextDay();
    session.Treat("Elvane", 3, 3);
  }
  Parts parts{session.course().Days(), {}, 0};
  for (const CourseEntry* entry : session.course().Entries()) parts.entries.push_back(*entry);
  return parts;
}

struct AssembleCase {
  const char* name;
  std::function<void(Parts&)> change;
  bool makesACourse;
};

void PrintTo(const AssembleCase& c, std::ostream* out) {
  *out << c.name;
}

class CourseAssembleCaseTest : public ::testing::TestWithParam<AssembleCase> {};

TEST_P(CourseAssembleCaseTest, AcceptsOnlyWhatACourseCanBe) {
  Parts parts = PartsOfAShortCourse();
  GetParam().change(parts);
  EXPECT_EQ(Course::Assemble(parts.days, parts.entries, parts.dropped).has_value(),
            GetParam().makesACourse);
}

CourseEntry& NextDayOf(Parts& parts, int day) {
  for (CourseEntry& entry : parts.entries) {
    if (entry.day == day && std::holds_alternative<NextDayCommand>(entry.action)) return entry;
  }
  throw std::logic_error("no such day");
}

// Drops the oldest entries up to the first of day, as a save file's bound does.
void DropBefore(Parts& parts, int day) {
  while (parts.entries.front().day < day) {
    parts.entries.erase(parts.entries.begin());
    ++parts.dropped;
  }
}

const AssembleCase kAssembleCases[] = {
    {"AsPlayed", [](Parts&) {}, true},
    {"OldestEntriesDropped", [](Parts& p) { DropBefore(p, 2); }, true},
    {"EveryEntryDropped",
     [](Parts& p) {
       p.dropped = static_cast<std::uint32_t>(p.entries.size());
       p.entries.clear();
     },
     true},
    {"NoDays", [](Parts& p) { p.days.clear(); }, false},
    {"DaysNotFromZero",
     [](Parts& p) {
       for (CourseDay& day : p.days) ++day.day;
     },
     false},
    {"ADayMore",
     [](Parts& p) {
       p.days.push_back(p.days.back());
       p.days.back().day = 4;
     },
     false},
    {"ADayLess", [](Parts& p) { p.days.pop_back(); }, false},
    {"MorePatientsThanThereAre", [](Parts& p) { p.days[1].bandCounts[0] += kPatientCount; }, false},
    {"ANegativeBand", [](Parts& p) { p.days[1].bandCounts[2] = -1; }, false},
    {"EntriesDroppedButNotCounted",
     [](Parts& p) {
       DropBefore(p, 2);
       p.dropped = 0;
     },
     false},
    {"ADayWithoutItsNight",
     [](Parts& p) {
       std::erase_if(p.entries, [](const CourseEntry& e) {
         return e.day == 2 && std::holds_alternative<NextDayCommand>(e.action);
       });
     },
     false},
    {"AResetLater", [](Parts& p) { p.entries[2].action = ResetCommand{}; }, false},
    {"ANightWithOtherCounts",
     [](Parts& p) {
       // Without the treatment after it, the last night ends its day and must have its counts.
       std::get<NextDayCommand>(NextDayOf(p, 3).action).deadCount += 1;
       p.entries.pop_back();
     },
     false},
    {"APatientOutOfRange",
     [](Parts& p) { std::get<HealerCommand>(p.entries[1].action).patient = kPatientCount + 1; },
     false},
    {"MarksOutOfOrder",
     [](Parts& p) {
       p.entries[1].outcome.died = {9, 4};
     },
     false},
    {"MarksOnAReset", [](Parts& p) { p.entries[0].outcome.healed = {4}; }, false},
    {"AShortNameMarkedCut",
     [](Parts& p) { std::get<HealerCommand>(p.entries[1].action).healer.cut = true; }, false},
};

INSTANTIATE_TEST_SUITE_P(Parts, CourseAssembleCaseTest, ::testing::ValuesIn(kAssembleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
