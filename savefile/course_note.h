#pragma once

namespace pocken {

// What a load made of the course after the game in a save file, for the window's log. Only
// kCarried brings the file's course; every other note leaves a course that begins with the
// load, and the next save writes that one instead of what the file held.
enum class CourseNote {
  kCarried,       // the file's course came with its game
  kNone,          // the file ends with its game, as every file of the original format does
  kForeign,       // what follows the game is no course block
  kCutShort,      // the file ends inside the course block
  kDamaged,       // the block's checksum or its content is wrong
  kLaterVersion,  // a later version of the program wrote the block
  kOtherGame,     // the block was saved with another game than the one before it
};

}  // namespace pocken
