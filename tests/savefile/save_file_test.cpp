#include "savefile/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/disease_course.h"
#include "model/status_pass.h"
#include "savefile/course_block.h"
#include "savefile/save_format.h"
#include "tests/savefile/played_game.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() : random(&test_support::ScriptedRandom::Highest) { ResetOutbreak(roster, random); }

  std::string SavePath() const { return (directory.path() / "Test.sav").string(); }

  // The reason is the system's text: POSIX's is fixed, Windows words it in the language
  // and version at hand, so there only its place in the message is checked.
  void ExpectFileError(const std::string& message, const char* action,
                       [[maybe_unused]] const char* posixReason) const {
    const std::string start = std::string(action) + " \"" + SavePath() + "\". ";
#ifdef _WIN32
    EXPECT_EQ(message.substr(0, start.size()), start);
    EXPECT_GT(message.size(), start.size()) << "no reason given";
    EXPECT_NE(message.back(), '.');
#else
    EXPECT_EQ(message, start + posixReason);
#endif
  }

  test_support::TemporaryDirectory directory;
  test_support::ScriptedRandom random;
  Roster roster;
};

TEST_F(SaveFileTest, SavesIntoTheCurrentDirectoryAndLoadsBack) {
  roster.patients[3].healer = "Tamberic";
  SaveRoster(roster);
  EXPECT_EQ(test_support::ReadFile("Test.sav"), EncodeRoster(roster));

  Roster loaded;
  LoadRoster(loaded);
  EXPECT_EQ(loaded, roster);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, ALargeFileLoadsBackWhole) {
  for (int n = 1; n <= kPatientCount; ++n) {
    roster.patients[n].healer = std::string(static_cast<std::size_t>(n) * 37, 'a' + n % 26);
  }
  SaveRoster(roster);
  Roster loaded;
  LoadRoster(loaded);
  EXPECT_EQ(loaded, roster);
}

TEST_F(SaveFileTest, LoadingUndoesADayAdvance) {
  SaveRoster(roster);
  const Roster saved = roster;
  AdvanceDay(roster, random);
  StatusPass(roster);
  LoadRoster(roster);
  EXPECT_EQ(roster, saved);
}

TEST_F(SaveFileTest, SaveReplacesALongerFileWhole) {
  test_support::WriteFile("Test.sav", std::string(10000, 'x'));
  SaveRoster(roster);
  EXPECT_EQ(test_support::ReadFile("Test.sav"), EncodeRoster(roster));
}

TEST_F(SaveFileTest, LoadWithoutAFileNamesThePathAndTheReason) {
  const Roster before = roster;
  ExpectFileError(test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded"), "Cannot open file",
                  "No such file or directory");
  EXPECT_EQ(roster, before);
}

TEST_F(SaveFileTest, ADamagedFileLeavesTheRosterAlone) {
  Roster other;
  other.patients[137].healer = "Elvane";
  std::string bytes = EncodeRoster(other);
  bytes[bytes.size() - 9] = 7;  // the last Anbehandelt byte
  test_support::WriteFile("Test.sav", bytes);
  const Roster before = roster;
  EXPECT_EQ(test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded"),
            "Invalid save file \"" + SavePath() +
                "\": the Anbehandelt byte of patient 137 is 7, not 0 or 1");
  EXPECT_EQ(roster, before);
}

// What no load would read is not written: the previous file stays, and nothing is left.
TEST_F(SaveFileTest, ASaveBeyondTheLargestFileIsRefusedAndKeepsThePreviousOne) {
  SaveRoster(roster);
  const std::string previous = test_support::ReadFile("Test.sav");
  Roster huge = roster;
  huge.patients[5].healer.clear();
  huge.patients[5].healer.assign(static_cast<std::size_t>(kLargestSaveFile - EncodedSize(huge) + 1),
                                 'H');
  EXPECT_EQ(test_support::ErrorOf([&] { SaveRoster(huge); }, "saved"),
            "Cannot write file \"" + SavePath() +
                "\". The file would be larger than 64 MiB, the largest save file this program "
                "loads");
  EXPECT_TRUE(test_support::ReadFile("Test.sav") == previous);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, SaveOverADirectoryFailsAndLeavesNothingBehind) {
  fs::create_directory("Test.sav");
  ExpectFileError(test_support::ErrorOf([&] { SaveRoster(roster); }, "saved"), "Cannot create file",
                  "Is a directory");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty("Test.sav"));
}

// A folder name outside the system's code page ("Tränke-名" on a Western Windows) is kept
// whole: in the file's path and in the messages, which are UTF-8.
TEST_F(SaveFileTest, AFolderNameOutsideTheCodePageSavesLoadsAndIsShownWhole) {
  const fs::path folder(u8"Tr\u00e4nke-\u540d");
  fs::create_directory(folder);
  fs::current_path(folder);
  SaveRoster(roster);
  Roster loaded;
  LoadRoster(loaded);
  EXPECT_EQ(loaded, roster);

  fs::remove("Test.sav");
  const std::u8string path = (directory.path() / folder / "Test.sav").u8string();
  const std::string start = "Cannot open file \"" + std::string(path.begin(), path.end()) + "\". ";
  EXPECT_EQ(test_support::ErrorOf([&] { LoadRoster(loaded); }, "loaded").substr(0, start.size()),
            start);
}

// A POSIX folder's name is bytes, and need not be UTF-8: the message shows those bytes that
// are not as escapes, and the rest of the path as it is. (Windows names are UTF-16, and the
// browser's are JavaScript strings: both are always Unicode.)
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST_F(SaveFileTest, AFolderNameThatIsNotUtf8IsShownEscaped) {
  const fs::path folder("\xFF" + std::string("bad"));
  fs::create_directory(folder);
  fs::current_path(folder);
  fs::create_directory("Test.sav");
  EXPECT_EQ(
      test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded"),
      "Cannot open file \"" + directory.path().string() + "/\\xFFbad/Test.sav\". Is a directory");
}
#endif

// The game part is the file of the original format, byte for byte; the course follows it.
TEST_F(SaveFileTest, AGameSavesWithItsCourseAndLoadsBack) {
  const test_support::PlayedGame played = test_support::PlayGame(5);
  SaveGame(played.roster, played.course);
  const std::string bytes = test_support::ReadFile("Test.sav");
  EXPECT_EQ(bytes, EncodeGame(played.roster, played.course, kLargestSaveFile));
  EXPECT_EQ(bytes.substr(0, EncodedSize(played.roster)), EncodeRoster(played.roster));

  const SavedGame loaded = LoadGame();
  EXPECT_EQ(loaded.roster, played.roster);
  EXPECT_EQ(loaded.course, played.course);
  EXPECT_EQ(loaded.note, CourseNote::kCarried);

  // What reads the original format reads the game and passes over the course.
  Roster game;
  LoadRoster(game);
  EXPECT_EQ(game, played.roster);
}

TEST_F(SaveFileTest, AFileOfTheOriginalFormatLoadsWithoutACourse) {
  SaveRoster(roster);
  const SavedGame loaded = LoadGame();
  EXPECT_EQ(loaded.roster, roster);
  EXPECT_EQ(loaded.course, std::nullopt);
  EXPECT_EQ(loaded.note, CourseNote::kNone);
}

// A load that finds a damaged course begins one, and the next save writes that in its place.
TEST_F(SaveFileTest, ADamagedCourseGivesWayToTheNextSave) {
  const test_support::PlayedGame played = test_support::PlayGame(5);
  std::string bytes = EncodeGame(played.roster, played.course, kLargestSaveFile);
  bytes.back() ^= 1;
  test_support::WriteFile("Test.sav", bytes);

  const SavedGame damaged = LoadGame();
  EXPECT_EQ(damaged.roster, played.roster);
  EXPECT_EQ(damaged.note, CourseNote::kDamaged);
  const Course fresh = CourseAfterLoad(damaged.course, damaged.roster);
  SaveGame(damaged.roster, fresh);

  const SavedGame loaded = LoadGame();
  EXPECT_EQ(loaded.note, CourseNote::kCarried);
  EXPECT_EQ(loaded.course, fresh);
  EXPECT_EQ(loaded.course->EntryCount(), 1u);
}

TEST_F(SaveFileTest, ACourseOfAnotherGameIsNotSavedAndLeavesTheFile) {
  SaveRoster(roster);
  const std::string previous = test_support::ReadFile("Test.sav");
  const test_support::PlayedGame played = test_support::PlayGame(2);
  EXPECT_THROW(SaveGame(roster, played.course), std::invalid_argument);
  EXPECT_TRUE(test_support::ReadFile("Test.sav") == previous);
}

TEST_F(SaveFileTest, AGameFailsToLoadAsARosterFails) {
  ExpectFileError(test_support::ErrorOf([] { LoadGame(); }, "loaded"), "Cannot open file",
                  "No such file or directory");
  std::string bytes = EncodeRoster(roster);
  bytes.resize(bytes.size() - 2);
  test_support::WriteFile("Test.sav", bytes);
  EXPECT_EQ(test_support::ErrorOf([] { LoadGame(); }, "loaded"),
            "Invalid save file \"" + SavePath() + "\": the file ends inside the deadCount");
}

TEST_F(SaveFileTest, AGamesSaveAndLoadReportTheirCalls) {
  const test_support::PlayedGame played = test_support::PlayGame(1);
  std::vector<FileCall> calls;
  FileProgress saving([&](FileCall call) { calls.push_back(call); });
  SaveGame(played.roster, played.course, kSaveFileName, &saving);
  EXPECT_NE(std::find(calls.begin(), calls.end(), FileCall::kWrite), calls.end());
  calls.clear();
  FileProgress loading([&](FileCall call) { calls.push_back(call); });
  LoadGame(kSaveFileName, &loading);
  EXPECT_NE(std::find(calls.begin(), calls.end(), FileCall::kRead), calls.end());
}

}  // namespace
}  // namespace pocken
