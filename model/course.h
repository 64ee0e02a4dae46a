#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/roster.h"
#include "model/shared_list.h"

namespace pocken {

// The outbreak's course, as data: an entry for every command that changed the game, grouped by
// day, and the state at the end of every day. The window keeps one beside each undo step.

// At most this much of a healer's name is kept in an entry, as much as the window shows of a
// name: a name from a save file may run to megabytes, and the course keeps one per command.
inline constexpr std::size_t kCourseNameLength = 1024;

struct CourseName {
  std::string text;  // Windows-1252, at most kCourseNameLength bytes
  bool cut = false;  // whether the name was longer than text

  static CourseName Of(std::string_view name);

  bool operator==(const CourseName&) const = default;
};

struct LifePointsChange {
  int patient = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;

  bool operator==(const LifePointsChange&) const = default;
};

// Whether the ceiling of kLifePointsCeiling held back some of amount.
bool HeldAtCeiling(const LifePointsChange& change, std::int32_t amount);

// One group of a treatment: its amount and the patients it reached, in patient order.
struct TreatedGroup {
  std::int32_t amount = 0;
  std::vector<LifePointsChange> reached;

  bool operator==(const TreatedGroup&) const = default;
};

// What each command was given and did to the patients it names. The order of the
// alternatives is the command's number in the save file.
struct ResetCommand {
  bool operator==(const ResetCommand&) const = default;
};
struct NextDayCommand {
  // Patients in a condition band before and after the day, in a worse (lower) or a better one
  // after it.
  std::int32_t worse = 0;
  std::int32_t better = 0;
  // The state after the night, as the window's band grid and counts show it.
  std::array<std::int32_t, kBandCount> bandCounts{};  // sterbend to stabil
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;
  std::int32_t lastDayCount = 0;

  bool operator==(const NextDayCommand&) const = default;
};
struct HealerCommand {  // "Heiler zuweisen"; an empty name is no healer
  int patient = 0;
  CourseName healer;

  bool operator==(const HealerCommand&) const = default;
};
struct TreatCommand {  // "Behandeln": each group that took an amount
  CourseName healer;
  std::optional<TreatedGroup> followUps;        // "Weiterbehandlung"
  std::optional<TreatedGroup> firstTreatments;  // "Erstheilung"

  bool operator==(const TreatCommand&) const = default;
};
struct SpecialEffectCommand {  // "Sondereffekt"
  std::int32_t amount = 0;
  LifePointsChange change;

  bool operator==(const SpecialEffectCommand&) const = default;
};
struct SpecialHealingCommand {  // "Sonderheilung"
  int patient = 0;
  std::int32_t dayOfIllnessBefore = 0;

  bool operator==(const SpecialHealingCommand&) const = default;
};
struct LoadCommand {           // "Laden"
  bool courseCarried = false;  // whether the file brought the course that goes on

  bool operator==(const LoadCommand&) const = default;
};

using CourseAction = std::variant<ResetCommand, NextDayCommand, HealerCommand, TreatCommand,
                                  SpecialEffectCommand, SpecialHealingCommand, LoadCommand>;

// The patients that a command's status passes marked, in patient order. Reset and Laden
// replace the game and mark nobody.
struct CourseOutcome {
  std::vector<int> died;
  std::vector<int> healed;

  bool operator==(const CourseOutcome&) const = default;
};

struct CourseEntry {
  std::int32_t day = 0;  // set as the course records it
  CourseAction action;
  CourseOutcome outcome;

  bool operator==(const CourseEntry&) const = default;
};

// The entry of each command, from the roster before it and after it and what it was given.
CourseEntry ResetEntry(const Roster& after);
CourseEntry NextDayEntry(const Roster& before, const Roster& after);
CourseEntry HealerEntry(const Roster& before, const Roster& after, int patient,
                        std::string_view healer);
// A group's amount is given where the treatment reached that group (a treatment stopped
// before its first-treatment amount has none for it); its patients are the healer's before.
CourseEntry TreatEntry(const Roster& before, const Roster& after, std::string_view healer,
                       std::optional<std::int32_t> followUpAmount,
                       std::optional<std::int32_t> firstTreatmentAmount);
CourseEntry SpecialEffectEntry(const Roster& before, const Roster& after, int patient,
                               std::int32_t amount);
CourseEntry SpecialHealingEntry(const Roster& before, const Roster& after, int patient);
CourseEntry LoadEntry(const Roster& after, bool courseCarried);

// A day as the window's band grid and counts show it at the day's end.
struct CourseDay {
  std::int32_t day = 0;
  std::array<std::int32_t, kBandCount> bandCounts{};  // sterbend to stabil
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;
  std::int32_t lastDayCount = 0;

  bool operator==(const CourseDay&) const = default;
};

CourseDay CourseDayOf(std::int32_t day, const Roster& roster);

// A value: copies share what they hold, so a copy costs two pointers however long the course.
class Course {
 public:
  // Tag 0 with the roster as it stands and no entry: the course before the first command.
  explicit Course(const Roster& start = Roster{});

  // Takes the entry of a command that changed the game and the roster after it. Reset begins a
  // new course on Tag 0, "Nächster Tag" opens the next day; the entry belongs to the day it
  // opens or finds, and that day's row becomes the state of after. The course follows its game:
  // the row before is the game's before the command, so a command on a few patients moves
  // only theirs in it (a command takes microseconds, and its record must not add a pass over
  // every patient).
  void Record(CourseEntry entry, const Roster& after);

  const CourseDay& Today() const { return today_; }
  std::size_t DayCount() const { return earlierDays_.size() + 1; }
  // Tag 0 to today.
  std::vector<CourseDay> Days() const;

  std::size_t EntryCount() const { return entries_.size(); }
  // Oldest first; valid while this course lives.
  std::vector<const CourseEntry*> Entries() const { return entries_.Items(); }
  const CourseEntry* Newest() const { return entries_.empty() ? nullptr : &entries_.front(); }

  // How many of the oldest entries gave way to a save file's bound before those kept.
  std::uint32_t DroppedEntries() const { return droppedEntries_; }

  // A course from the parts that a save file holds: days numbered 0 to today, entries oldest
  // first with their days, each day opened by a "Nächster Tag" unless its entries gave way, a
  // "Nächster Tag" that ends its day with that day's counts. Nothing where the parts make no
  // such course.
  static std::optional<Course> Assemble(std::vector<CourseDay> days,
                                        std::vector<CourseEntry> entries,
                                        std::uint32_t droppedEntries);

  bool operator==(const Course&) const = default;

 private:
  SharedList<CourseEntry> entries_;
  SharedList<CourseDay> earlierDays_;  // before today
  CourseDay today_;
  std::uint32_t droppedEntries_ = 0;
};

// The course after "Laden": the file's own course, or one that begins with the load, with the
// load's entry.
Course CourseAfterLoad(std::optional<Course> carried, const Roster& after);

}  // namespace pocken
