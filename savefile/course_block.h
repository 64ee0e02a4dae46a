#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/course.h"
#include "model/roster.h"
#include "savefile/course_note.h"
#include "savefile/save_format.h"

namespace pocken {

// The block of the course that follows the game's two counters in a save file
// (docs/save-file.md): a header of tag, version, content length and the content's CRC-32,
// then the content, all integers little-endian. Every reader of the format ignores what
// follows the counters, so a file with a block loads wherever the format is read.
inline constexpr std::string_view kCourseTag = "PVLF";
inline constexpr std::uint32_t kCourseVersion = 1;
inline constexpr std::size_t kCourseHeaderSize = 16;

// The largest block, header included; the oldest entries give way to it, the days never.
inline constexpr std::size_t kLargestCourseBlock = std::size_t{1} << 20;

// The CRC-32 of the game's bytes as EncodeRoster writes them, without writing them: the block
// belongs to the game before it.
std::uint32_t GameChecksum(const Roster& roster);

// The block of course after the game of roster, at most room bytes long and at most
// kLargestCourseBlock: the oldest entries that do not fit give way, counted as dropped. Empty
// where the days alone do not fit. Throws std::invalid_argument where the course does not end
// with roster's state, as it then belongs to another game.
std::string EncodeCourseBlock(const Course& course, const Roster& roster, std::uint64_t room);

struct CourseRead {
  std::optional<Course> course;  // where note is kCarried
  CourseNote note = CourseNote::kNone;
};

// Reads the block that follows the game of roster in rest, and nothing after it. What the bytes
// hold is never an error: a block that is not there, not whole, not right or not ours gives
// its note and no course. Only the source's own failures are thrown.
CourseRead DecodeCourseBlock(ByteSource& rest, const Roster& roster);

}  // namespace pocken
