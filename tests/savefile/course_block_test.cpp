#include "savefile/course_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/game.h"
#include "model/random_source.h"
#include "savefile/crc32.h"
#include "savefile/save_format.h"
#include "tests/savefile/played_game.h"
#include "tests/support/sample_roster.h"

namespace pocken {
namespace {

using test_support::PlayedGame;
using test_support::PlayGame;

std::string Int32Bytes(std::uint32_t bits) {
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
          static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}

std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

TEST(GameChecksumTest, IsTheChecksumOfTheGamesBytes) {
  PlayedGame played = PlayGame(3);
  for (const Roster& roster : {Roster{}, test_support::SampleRoster(), played.roster}) {
    EXPECT_EQ(GameChecksum(roster), Crc32Of(EncodeRoster(roster)));
  }
}

// A course of every command on the all-zero roster, built from its parts.
Course EveryCommand() {
  const CourseDay zero{0, {kPatientCount, 0, 0, 0, 0, 0, 0}, 0, 0, 0};
  CourseDay one = zero;
  one.day = 1;
  TreatCommand treat{{"Elvane", false},
                     TreatedGroup{5, {{10, 30, 32}}},
                     TreatedGroup{-3, {{11, 2, -1}, {12, 9, 6}}}};
  std::vector<CourseEntry> entries{
      {0, ResetCommand{}, {}},
      {0, HealerCommand{5, {"Elv\xE4ne", false}}, {{}, {3}}},
      {0, treat, {{11}, {}}},
      {0, SpecialEffectCommand{-7, {20, 1, -6}}, {{20}, {}}},
      {0, SpecialHealingCommand{21, 9}, {{}, {21}}},
      {1, NextDayCommand{2, 0, {kPatientCount, 0, 0, 0, 0, 0, 0}, 0, 0, 0}, {{4, 7}, {}}},
      {1, LoadCommand{true}, {}},
  };
  return *Course::Assemble({zero, one}, entries, 0);
}

// EveryCommand's block after the all-zero roster, built by hand from the layout.
std::string GoldenBlock() {
  const std::string day =
      Byte(kPatientCount) + std::string(6, '\0') + Byte(0) + Int32Bytes(0) + Int32Bytes(0);
  std::string content = Int32Bytes(Crc32Of(std::string(kEmptyRosterFileSize, '\0')));
  content += Int32Bytes(2) + day + day;
  content += Int32Bytes(0) + Int32Bytes(7) + Int32Bytes(0);
  // Reset
  content += Byte(1) + Byte(0) + Byte(0);
  // Heiler zuweisen: patient 5, "Elväne", not cut; healed 3
  content +=
      Byte(3) + Byte(5) + Byte(6) + Byte(0) + Byte(0) + "Elv\xE4ne" + Byte(0) + Byte(1) + Byte(3);
  // Behandeln: "Elvane", both groups; died 11
  content += Byte(4) + Byte(6) + Byte(0) + Byte(0) + "Elvane" + Byte(3);
  content += Int32Bytes(5) + Byte(1) + Byte(10) + Int32Bytes(30) + Int32Bytes(32);
  content += Int32Bytes(static_cast<std::uint32_t>(-3)) + Byte(2) + Byte(11) + Int32Bytes(2) +
             Int32Bytes(static_cast<std::uint32_t>(-1)) + Byte(12) + Int32Bytes(9) + Int32Bytes(6);
  content += Byte(1) + Byte(11) + Byte(0);
  // Sondereffekt: patient 20, -7, 1 to -6; died 20
  content += Byte(5) + Byte(20) + Int32Bytes(static_cast<std::uint32_t>(-7)) + Int32Bytes(1) +
             Int32Bytes(static_cast<std::uint32_t>(-6)) + Byte(1) + Byte(20) + Byte(0);
  // Sonderheilung: patient 21 from day 9; healed 21
  content += Byte(6) + Byte(21) + Int32Bytes(9) + Byte(0) + Byte(1) + Byte(21);
  // Nächster Tag: 2 worse, 0 better, the state after; died 4 and 7
  content += Byte(2) + Byte(2) + Byte(0) + day + Byte(2) + Byte(4) + Byte(7) + Byte(0);
  // Laden with the file's course
  content += Byte(7) + Byte(1) + Byte(0) + Byte(0);
  return "PVLF" + Int32Bytes(1) + Int32Bytes(static_cast<std::uint32_t>(content.size())) +
         Int32Bytes(Crc32Of(content)) + content;
}

TEST(CourseBlockTest, EncodesTheGoldenBlockByteForByte) {
  EXPECT_EQ(EncodeCourseBlock(EveryCommand(), Roster{}, kLargestCourseBlock), GoldenBlock());
}

TEST(CourseBlockTest, DecodesTheGoldenBlock) {
  const std::string golden = GoldenBlock();
  MemorySource source(golden);
  const CourseRead read = DecodeCourseBlock(source, Roster{});
  EXPECT_EQ(read.note, CourseNote::kCarried);
  EXPECT_EQ(read.course, EveryCommand());
}

TEST(CourseBlockTest, AGameWithItsCourseRoundTrips) {
  const PlayedGame played = PlayGame(20);
  const std::string bytes = EncodeGame(played.roster, played.course, kLargestCourseBlock * 2);
  EXPECT_EQ(bytes.substr(0, EncodedSize(played.roster)), EncodeRoster(played.roster));
  const SavedGame loaded = DecodeGame(bytes);
  EXPECT_EQ(loaded.roster, played.roster);
  EXPECT_EQ(loaded.note, CourseNote::kCarried);
  EXPECT_EQ(loaded.course, played.course);
}

TEST(CourseBlockTest, AFileOfTheOriginalFormatHasNoCourse) {
  const PlayedGame played = PlayGame(2);
  const SavedGame loaded = DecodeGame(EncodeRoster(played.roster));
  EXPECT_EQ(loaded.roster, played.roster);
  EXPECT_EQ(loaded.course, std::nullopt);
  EXPECT_EQ(loaded.note, CourseNote::kNone);
}

TEST(CourseBlockTest, ACourseOfAnotherGameIsAnError) {
  const PlayedGame played = PlayGame(2);
  Roster other = played.roster;
  other.deadCount += 1;
  EXPECT_THROW(EncodeCourseBlock(played.course, other, kLargestCourseBlock), std::invalid_argument);
}

// A valid file of a played game, and what a case makes of its bytes.
struct File {
  std::string game;   // the roster's bytes
  std::string block;  // the course's

  std::string Bytes() const { return game + block; }
};

File PlayedFile() {
  const PlayedGame played = PlayGame(6);
  return {EncodeRoster(played.roster),
          EncodeCourseBlock(played.course, played.roster, kLargestCourseBlock)};
}

// The block's content with its checksum made right again: a damage that the checksum would
// otherwise catch first.
void Rechecked(std::string& block) {
  block.replace(8, 4, Int32Bytes(static_cast<std::uint32_t>(block.size() - kCourseHeaderSize)));
  block.replace(12, 4, Int32Bytes(Crc32Of(std::string_view(block).substr(kCourseHeaderSize))));
}

struct BlockCase {
  const char* name;
  std::function<void(File&)> change;
  CourseNote note;
};

void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << c.name;
}

class CourseBlockCaseTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CourseBlockCaseTest, TheGameLoadsAsItIsWithTheNote) {
  File file = PlayedFile();
  GetParam().change(file);
  const std::string bytes = file.Bytes();
  const SavedGame loaded = DecodeGame(bytes);
  EXPECT_EQ(loaded.roster, DecodeRoster(bytes));
  EXPECT_EQ(loaded.note, GetParam().note);
  EXPECT_EQ(loaded.course.has_value(), GetParam().note == CourseNote::kCarried);
}

const BlockCase kBlockCases[] = {
    {"AsSaved", [](File&) {}, CourseNote::kCarried},
    // What a truncation that failed after a save in place leaves behind.
    {"BytesAfterTheBlock", [](File& f) { f.block += "old tail"; }, CourseNote::kCarried},
    {"NoBlock", [](File& f) { f.block.clear(); }, CourseNote::kNone},
    {"AContentByteFlipped", [](File& f) { f.block[40] ^= 0x10; }, CourseNote::kDamaged},
    {"TheChecksumFlipped", [](File& f) { f.block[13] ^= 1; }, CourseNote::kDamaged},
    {"CutInTheTag", [](File& f) { f.block.resize(2); }, CourseNote::kCutShort},
    {"CutInTheHeader", [](File& f) { f.block.resize(kCourseHeaderSize - 1); },
     CourseNote::kCutShort},
    {"CutInTheContent", [](File& f) { f.block.pop_back(); }, CourseNote::kCutShort},
    {"ALengthBeyondTheBound",
     [](File& f) {
       f.block.replace(8, 4, Int32Bytes(kLargestCourseBlock - kCourseHeaderSize + 1));
     },
     CourseNote::kDamaged},
    {"ALaterVersion", [](File& f) { f.block.replace(4, 4, Int32Bytes(2)); },
     CourseNote::kLaterVersion},
    {"VersionZero", [](File& f) { f.block.replace(4, 4, Int32Bytes(0)); }, CourseNote::kDamaged},
    {"ForeignBytes", [](File& f) { f.block = "Notizen des Meisters"; }, CourseNote::kForeign},
    {"OneForeignByte", [](File& f) { f.block = "x"; }, CourseNote::kForeign},
    {"TheTagInOtherCase", [](File& f) { f.block[0] = 'p'; }, CourseNote::kForeign},
    {"AnotherGamesBlock",
     [](File& f) {
       const PlayedGame other = PlayGame(7);
       f.block = EncodeCourseBlock(other.course, other.roster, kLargestCourseBlock);
     },
     CourseNote::kOtherGame},
    {"AnEditedGame", [](File& f) { f.game[5] ^= 1; }, CourseNote::kOtherGame},
    {"AnUnknownCommandRechecked",
     [](File& f) {
       // The first entry, a reset, after the game's checksum, one day of the table, and the
       // dropped count, the number of entries and the first entry's day.
       f.block[kCourseHeaderSize + 4 + 4 + 7 * 16 + 12] = 9;
       Rechecked(f.block);
     },
     CourseNote::kDamaged},
    {"AByteMoreRechecked",
     [](File& f) {
       f.block += '\0';
       Rechecked(f.block);
     },
     CourseNote::kDamaged},
    {"AByteLessRechecked",
     [](File& f) {
       f.block.pop_back();
       Rechecked(f.block);
     },
     CourseNote::kDamaged},
    {"ADayMoreRechecked",
     [](File& f) {
       const std::size_t days = kCourseHeaderSize + 4;
       f.block.replace(days, 4, Int32Bytes(8));
       Rechecked(f.block);
     },
     CourseNote::kDamaged},
};

INSTANTIATE_TEST_SUITE_P(Files, CourseBlockCaseTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The entries of a course, newest last, as values.
std::vector<CourseEntry> EntriesOf(const Course& course) {
  std::vector<CourseEntry> entries;
  for (const CourseEntry* entry : course.Entries()) entries.push_back(*entry);
  return entries;
}

// Two thousand assignments of names longer than an entry keeps, a day for every fifty.
PlayedGame LongNames() {
  Game game(Roster{}, std::make_unique<ClockSeededRandom>());
  game.ResetOutbreak();
  Course course(game.roster());
  for (int k = 0; k < 2000; ++k) {
    const Roster before = game.roster();
    const std::string name(kCourseNameLength + 20, k % 2 == 0 ? 'a' : 'b');
    game.AssignHealer(1 + k % kPatientCount, name);
    course.Record(HealerEntry(before, game.roster(), 1 + k % kPatientCount, name), game.roster());
    if (k % 50 == 49) {
      const Roster night = game.roster();
      game.NextDay();
      course.Record(NextDayEntry(night, game.roster()), game.roster());
    }
  }
  return {game.roster(), std::move(course)};
}

TEST(CourseBlockBoundTest, TheOldestEntriesGiveWayAndTheDaysStay) {
  const PlayedGame played = LongNames();
  ASSERT_GT(played.course.EntryCount() * kCourseNameLength, 3 * kLargestCourseBlock / 2);
  const std::string block = EncodeCourseBlock(played.course, played.roster, kLargestCourseBlock);
  EXPECT_LE(block.size(), kLargestCourseBlock);
  EXPECT_GT(block.size(), kLargestCourseBlock - 2 * 1200) << "the block is filled";

  MemorySource source(block);
  const CourseRead read = DecodeCourseBlock(source, played.roster);
  ASSERT_EQ(read.note, CourseNote::kCarried);
  const Course& kept = *read.course;
  EXPECT_EQ(kept.Days(), played.course.Days());
  const std::vector<CourseEntry> all = EntriesOf(played.course);
  const std::vector<CourseEntry> newest = EntriesOf(kept);
  ASSERT_LT(newest.size(), all.size());
  EXPECT_EQ(kept.DroppedEntries(), all.size() - newest.size());
  EXPECT_TRUE(std::equal(newest.begin(), newest.end(), all.end() - newest.size()));

  // Saved again, the same course keeps the same entries and counts the same drop.
  EXPECT_EQ(EncodeCourseBlock(kept, played.roster, kLargestCourseBlock), block);
}

TEST(CourseBlockBoundTest, TheWholeFileStaysWithinItsLimit) {
  const PlayedGame played = PlayGame(30);
  const std::uint64_t game = EncodedSize(played.roster);
  const std::string whole = EncodeGame(played.roster, played.course, kLargestCourseBlock * 2);
  const std::size_t days = kCourseHeaderSize + 8 + 16 * played.course.DayCount() + 12;
  for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{days - 1}, std::uint64_t{days},
                                   std::uint64_t{days + 40}, std::uint64_t{whole.size() - game}}) {
    const std::string bytes = EncodeGame(played.roster, played.course, game + room);
    EXPECT_LE(bytes.size(), game + room);
    EXPECT_EQ(bytes.size() > game, room >= days) << "room " << room;
    const SavedGame loaded = DecodeGame(bytes);
    EXPECT_EQ(loaded.note, room >= days ? CourseNote::kCarried : CourseNote::kNone);
    if (loaded.course) {
      EXPECT_EQ(loaded.course->Days(), played.course.Days());
    }
  }
}

TEST(CourseBlockBoundTest, ACourseWhoseDaysAloneDoNotFitIsLeftOut) {
  const Roster roster;
  Course course(roster);
  const std::size_t days = kLargestCourseBlock / 16;
  for (std::size_t day = 1; day < days; ++day) course.Record(NextDayEntry(roster, roster), roster);
  EXPECT_EQ(EncodeCourseBlock(course, roster, kLargestCourseBlock), "");
  EXPECT_EQ(EncodeGame(roster, course, kLargestCourseBlock * 2), EncodeRoster(roster));
}

}  // namespace
}  // namespace pocken
