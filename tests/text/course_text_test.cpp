// The outbreak's course in words.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/course.h"
#include "text/course_text.h"

namespace pocken::text {
namespace {

struct EntryTextCase {
  const char* name;
  CourseEntry entry;
  std::string text;
};

void PrintTo(const EntryTextCase& c, std::ostream* out) {
  *out << c.name;
}

class EntryTextTest : public ::testing::TestWithParam<EntryTextCase> {};

TEST_P(EntryTextTest, SaysWhatTheCommandDid) {
  EXPECT_EQ(EntryText(GetParam().entry), GetParam().text);
}

const CourseName kElvane{"Elvane", false};

TreatedGroup Group(std::int32_t amount, std::vector<LifePointsChange> reached) {
  return {amount, std::move(reached)};
}

const EntryTextCase kEntryTexts[] = {
    {"Reset", {0, ResetCommand{}, {}}, "Tag 0 · Reset: neuer Ausbruch"},
    {"Night",
     {3, NextDayCommand{5, 2, {}, 9, 4, 3}, {{12, 40}, {7}}},
     "Tag 3 · Nächster Tag: gestorben 12, 40; geheilt 7; 5 schlechter, 2 besser; Geheilt 9, "
     "Tot 4, Letzter Tag 3"},
    {"QuietNight",
     {12, NextDayCommand{0, 0, {}, 130, 7, 0}, {}},
     "Tag 12 · Nächster Tag: gestorben keiner; geheilt keiner; 0 schlechter, 0 besser; Geheilt "
     "130, Tot 7, Letzter Tag 0"},
    {"Assignment",
     {1, HealerCommand{17, kElvane}, {}},
     "Tag 1 · Heiler zuweisen: 17 bekommt Elvane"},
    {"AssignmentOfNoHealer",
     {1, HealerCommand{17, {"", false}}, {}},
     "Tag 1 · Heiler zuweisen: 17 bekommt keinen Heiler"},
    {"AssignmentInTheCodePage",
     {1, HealerCommand{17, {"\xC4rztin \x80", false}}, {}},
     "Tag 1 · Heiler zuweisen: 17 bekommt Ärztin €"},
    {"AssignmentOfALongName",
     {1, HealerCommand{17, {std::string(kCourseNameLength, 'x'), true}}, {}},
     ("Tag 1 · Heiler zuweisen: 17 bekommt " + std::string(kCourseNameLength, 'x') + "…").c_str()},
    {"AssignmentThatHeals",
     {6, HealerCommand{3, {"Quintorin", false}}, {{}, {3}}},
     "Tag 6 · Heiler zuweisen: 3 bekommt Quintorin; geheilt 3"},
    {"Treatment",
     {2, TreatCommand{kElvane, Group(5, {{10, 30, 32}, {11, 10, 15}}), Group(3, {{12, 5, 8}})}, {}},
     "Tag 2 · Behandeln durch Elvane: Weiterbehandlung +5 für 10 (Obergrenze 32), 11; "
     "Erstheilung +3 für 12"},
    {"TreatmentOfFirstTimersAlone",
     {2, TreatCommand{kElvane, std::nullopt, Group(0, {{12, 5, 5}})}, {}},
     "Tag 2 · Behandeln durch Elvane: Erstheilung +0 für 12"},
    {"TreatmentThatKills",
     {2, TreatCommand{kElvane, Group(-5, {{13, 2, -3}}), std::nullopt}, {{13}, {}}},
     "Tag 2 · Behandeln durch Elvane: Weiterbehandlung -5 für 13; gestorben 13"},
    {"TreatmentOfAGroupGone",
     {2, TreatCommand{kElvane, Group(4, {}), std::nullopt}, {}},
     "Tag 2 · Behandeln durch Elvane: Weiterbehandlung +4 für niemanden"},
    {"TreatmentOfNobody",
     {2, TreatCommand{kElvane, std::nullopt, std::nullopt}, {{}, {9}}},
     "Tag 2 · Behandeln durch Elvane: keine Patienten; geheilt 9"},
    {"SpecialEffect",
     {4, SpecialEffectCommand{5, {14, 20, 25}}, {}},
     "Tag 4 · Sondereffekt: 14 +5 LeP, 20 → 25"},
    {"SpecialEffectAtTheCeiling",
     {4, SpecialEffectCommand{5, {14, 30, 32}}, {}},
     "Tag 4 · Sondereffekt: 14 +5 LeP, 30 → 32 (Obergrenze 32)"},
    {"SpecialEffectThatKills",
     {4, SpecialEffectCommand{-21, {14, 20, -1}}, {{14}, {}}},
     "Tag 4 · Sondereffekt: 14 -21 LeP, 20 → -1; gestorben 14"},
    {"SpecialHealing",
     {5, SpecialHealingCommand{15, 13}, {{}, {15}}},
     "Tag 5 · Sonderheilung: 15, Krankheitstag 13 → 14; geheilt 15"},
    {"LoadWithTheFilesCourse",
     {5, LoadCommand{true}, {}},
     "Tag 5 · Laden: mit dem Verlauf der Datei"},
    {"LoadOfAFileWithoutOne", {0, LoadCommand{false}, {}}, "Tag 0 · Laden: neuer Verlauf"},
};

INSTANTIATE_TEST_SUITE_P(Commands, EntryTextTest, ::testing::ValuesIn(kEntryTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayTextTest, SaysTheBandsAndTheCounts) {
  const CourseDay day{3, {4, 10, 20, 30, 25, 20, 28}, 9, 4, 3};
  EXPECT_EQ(DayText(day),
            "Tag 3: sterbend 4, kritisch 10, labil 20, gefährdet 30, schwach 25, angeschlagen 20, "
            "stabil 28; Geheilt 9, Tot 4, Letzter Tag 3");
}

struct NoteCase {
  CourseNote note;
  const char* text;
};

class CourseNoteTextTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(CourseNoteTextTest, SaysWhatBecameOfTheFilesCourse) {
  EXPECT_EQ(CourseNoteText(GetParam().note), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, CourseNoteTextTest,
    ::testing::Values(
        NoteCase{CourseNote::kCarried, "Der Verlauf kam mit dem Spiel aus der Datei."},
        NoteCase{CourseNote::kNone,
                 "Die Datei hat keinen Verlauf; ein neuer Verlauf beginnt mit diesem Laden."},
        NoteCase{CourseNote::kForeign,
                 "Nach dem Spiel steht in der Datei kein Verlauf, sondern etwas anderes; ein neuer "
                 "Verlauf beginnt mit diesem Laden."},
        NoteCase{CourseNote::kCutShort,
                 "Der Verlauf in der Datei ist abgeschnitten und wurde übergangen; ein neuer "
                 "Verlauf beginnt mit diesem Laden."},
        NoteCase{CourseNote::kDamaged,
                 "Der Verlauf in der Datei ist beschädigt und wurde übergangen; ein neuer Verlauf "
                 "beginnt mit diesem Laden."},
        NoteCase{CourseNote::kLaterVersion,
                 "Der Verlauf in der Datei stammt von einer neueren Programmversion und wurde "
                 "übergangen; ein neuer Verlauf beginnt mit diesem Laden."},
        NoteCase{CourseNote::kOtherGame,
                 "Der Verlauf in der Datei gehört zu einem anderen Spiel und wurde übergangen; "
                 "ein neuer Verlauf beginnt mit diesem Laden."}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.note)); });

}  // namespace
}  // namespace pocken::text
