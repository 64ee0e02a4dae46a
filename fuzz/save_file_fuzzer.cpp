// Feeds arbitrary bytes to the save-file reader. Besides crashing, it fails when a file the
// reader accepts does not write back to the bytes it came from, or when a file it rejects
// changes the roster that was live before the load. Of the course's block after the game: a
// block that the reader takes writes back to the same bytes and ends with the game's state, a
// block it passes over gives no course and leaves the game as a reader of the original format
// reads it, and the course that the load goes on with saves and reads back. The block of each
// input is also read with its checksums made right, so that the content's decoder sees the
// mutations that the checksums would otherwise stop first.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/care_actions.h"
#include "model/course.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "savefile/course_block.h"
#include "savefile/crc32.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/scripted_random.h"
#include "tests/support/whole_treatment.h"

namespace {

using namespace pocken;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save file fuzzer: %s\n", what);
  std::abort();
}

// A load usually lands on a running outbreak, not on the all-zero start.
Roster RunningOutbreak() {
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  Roster roster;
  ResetOutbreak(roster, random);
  AssignHealer(roster, 1, "Tamberic");
  AssignHealer(roster, 2, "\xC4rztin");
  test_support::TreatWith(roster, "Tamberic", 3, 5);
  AdvanceDay(roster, random);
  StatusPass(roster);
  return roster;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The room that a file of roster leaves for its block.
std::uint64_t RoomAfter(const Roster& roster) {
  return kLargestSaveFile - EncodedSize(roster);
}

// Checks what the reader made of rest, the bytes after the game of roster, as a block.
void CheckBlock(const CourseRead& read, std::string_view rest, const Roster& roster) {
  if (read.course.has_value() != (read.note == CourseNote::kCarried)) {
    Fail("a course came with a note that takes none, or none with the note that it came");
  }
  if ((read.note == CourseNote::kNone) != rest.empty()) {
    Fail("a file is said to end with its game where it does not, or the other way");
  }
  if (read.course) {
    if (!StartsWith(rest, EncodeCourseBlock(*read.course, roster, RoomAfter(roster)))) {
      Fail("an accepted course does not write back to the bytes it was read from");
    }
    if (read.course->Today() != CourseDayOf(read.course->Today().day, roster)) {
      Fail("an accepted course does not end with its game");
    }
  }
}

CourseRead ReadBlock(std::string_view rest, const Roster& roster) {
  MemorySource source(rest);
  return DecodeCourseBlock(source, roster);
}

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// What follows the game with the block's version and length made to fit, the game's checksum
// in the content and the content's checksum made right; nothing where no header with a content
// follows.
std::optional<std::string> Rechecked(std::string_view rest, const Roster& roster) {
  if (rest.size() < kCourseHeaderSize + 4 || !StartsWith(rest, kCourseTag)) return std::nullopt;
  std::string block(rest);
  const std::size_t length = std::min(block.size(), kLargestCourseBlock) - kCourseHeaderSize;
  PutWord(block, 4, kCourseVersion);
  PutWord(block, 8, static_cast<std::uint32_t>(length));
  PutWord(block, kCourseHeaderSize, GameChecksum(roster));
  PutWord(block, 12, Crc32Of(std::string_view(block).substr(kCourseHeaderSize, length)));
  return block;
}

// Whether the entries of part are the newest of whole's, as the bound leaves them.
bool NewestOf(const Course& part, const Course& whole) {
  const auto kept = part.Entries();
  const auto all = whole.Entries();
  return kept.size() <= all.size() &&
         std::equal(kept.begin(), kept.end(), all.end() - static_cast<std::ptrdiff_t>(kept.size()),
                    [](const CourseEntry* a, const CourseEntry* b) { return *a == *b; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Roster kBefore = RunningOutbreak();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Decoded into a temporary and only then assigned, as a load does.
  Roster live = kBefore;
  std::optional<SavedGame> saved;
  try {
    saved = DecodeGame(bytes);
    live = saved->roster;
  } catch (const FormatError&) {
    if (live != kBefore) Fail("a rejected file changed the live roster");
    return 0;
  }

  const std::string written = EncodeRoster(live);
  if (written.size() > size || !StartsWith(bytes, written)) {
    Fail("an accepted file does not write back to the bytes it was read from");
  }
  if (DecodeRoster(written) != live) Fail("a written file does not read back to its roster");
  const std::string_view rest = bytes.substr(written.size());
  CheckBlock({saved->course, saved->note}, rest, live);
  if (const std::optional<std::string> block = Rechecked(rest, live)) {
    CheckBlock(ReadBlock(*block, live), *block, live);
  }

  // What the program does next with a loaded game: the load's pass and the course it goes on
  // with, and the next day; then the block of both, which must read back. Always the highest
  // draw, so that a crashing input replays exactly.
  StatusPass(live);
  Course course = CourseAfterLoad(std::move(saved->course), live);
  const Roster night = live;
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  AdvanceDay(live, random);
  StatusPass(live);
  course.Record(NextDayEntry(night, live), live);
  const CourseRead again = ReadBlock(EncodeCourseBlock(course, live, RoomAfter(live)), live);
  if (!again.course || again.course->Days() != course.Days() || !NewestOf(*again.course, course)) {
    Fail("a saved course does not read back");
  }
  return 0;
}
