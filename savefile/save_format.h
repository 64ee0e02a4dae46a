#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/course.h"
#include "model/roster.h"
#include "savefile/course_note.h"

namespace pocken {

// The layout of a save file: for patients 1 to 137 ID, LeP, Krankheitstag, the length L
// of Behandelnder, its L bytes and the Anbehandelt byte; then GeheiltZahl and TotZahl.
// Integers are 32-bit little-endian; there is no header and no padding. This program writes
// the block of the course after the counters (savefile/course_block.h), which every reader of
// the format ignores.
inline constexpr std::size_t kEmptyRecordSize = 17;
inline constexpr std::size_t kEmptyRosterFileSize = kPatientCount * kEmptyRecordSize + 8;

// What is wrong with the bytes of a save file, in words for the user.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gives the bytes of a file in order.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills into with up to count bytes and returns how many it gave; fewer only at the end.
  virtual std::size_t Read(char* into, std::size_t count) = 0;
  // Bytes not read yet.
  virtual std::uint64_t Remaining() const = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* into, std::size_t count) override;
  std::uint64_t Remaining() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

// A name is read in steps of this many bytes; every name that the window can type (at most
// 32767 bytes) takes one.
inline constexpr std::size_t kNameReadStep = std::size_t{64} << 10;

// The size of roster's file: kEmptyRosterFileSize and the length of every name.
std::uint64_t EncodedSize(const Roster& roster);

std::string EncodeRoster(const Roster& roster);

// Reads one roster and nothing after it. Throws FormatError on a file that ends early, a
// negative length, a length past the end, or an Anbehandelt byte other than 0 or 1.
// Whatever a length claims, no allocation is larger than the bytes read so far plus
// kNameReadStep: a name is read in steps of fresh strings, and one of more than a step is
// joined into a string of its exact length once all of it has arrived. Such a name is held
// twice for that moment.
Roster DecodeRoster(ByteSource& source);
Roster DecodeRoster(std::string_view bytes);

// A game as a save file holds it: the roster, and its course where the file carries one.
struct SavedGame {
  Roster roster;
  std::optional<Course> course;
  CourseNote note = CourseNote::kNone;  // what became of the bytes after the counters
};

// The roster's bytes as EncodeRoster writes them, then the course's block, the whole at most
// largestFile bytes where the roster leaves room: the block gives way, its oldest entries first.
std::string EncodeGame(const Roster& roster, const Course& course, std::uint64_t largestFile);

// The roster as DecodeRoster reads it, failing as it fails, then the course of the block after
// it: a block that is not there or not right is no error, only a note.
SavedGame DecodeGame(ByteSource& source);
SavedGame DecodeGame(std::string_view bytes);

}  // namespace pocken
