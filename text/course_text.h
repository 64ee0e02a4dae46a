#pragma once

// The outbreak's course in German words, for the game master to read out: UTF-8.

#include <string>

#include "model/course.h"
#include "savefile/course_note.h"

namespace pocken::text {

// "Tag 3 · Nächster Tag: gestorben 12, 40; geheilt 7; 5 schlechter, 0 besser; Geheilt 9,
// Tot 4, Letzter Tag 3": the day, the command and what it did, by patient number.
std::string EntryText(const CourseEntry& entry);

// "Tag 3: sterbend 4, kritisch 10, …, stabil 28; Geheilt 9, Tot 4, Letzter Tag 3": the band
// grid and the counts at the day's end.
std::string DayText(const CourseDay& day);

// One sentence for the log about the course that a load found after the game.
std::string CourseNoteText(CourseNote note);

}  // namespace pocken::text
