#include "model/course.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "model/checked_math.h"

namespace pocken {
namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// As LastDayCount counts a patient.
bool OnLastDay(std::int32_t dayOfIllness, std::int32_t lifePoints) {
  return dayOfIllness == kLastDay && lifePoints >= 0;
}

// Whether name is mark: the marks' lengths are constants, so the comparison stays inline.
template <const std::string_view& kMark>
bool Is(std::string_view name) {
  return name.size() == kMark.size() && std::memcmp(name.data(), kMark.data(), kMark.size()) == 0;
}

// The patients that a command's passes marked, gathered in place: a command's record must not
// grow a list mark by mark.
class Marks {
 public:
  // Whether the passes marked a patient whose name the command left as left: its name after is
  // a mark that left is not. A pass marks the dead below 0 life points and the healed from
  // day 14 on, which is looked at first, as it is cheaper than the names.
  void Note(int n, std::string_view left, const Patient& now) {
    if (now.lifePoints < 0) {
      if (Is<kDeadMark>(now.healer) && !Is<kDeadMark>(left)) died_[diedCount_++] = n;
    } else if (now.dayOfIllness >= kHealedDay) {
      if (Is<kHealedMark>(now.healer) && !Is<kHealedMark>(left)) healed_[healedCount_++] = n;
    }
  }

  // Whether the marks noted are as many as the counters went up by: all of them. Not where a
  // counter stands at its end and cannot tell.
  bool Complete(const Roster& before, const Roster& after) const {
    return Counted(before.healedCount, healedCount_, after.healedCount) &&
           Counted(before.deadCount, diedCount_, after.deadCount);
  }

  // The marks among every patient, whose names the command left as they were but for the
  // assigned one's. The counters tell when all are found.
  void Find(const Roster& before, const Roster& after, int assigned = 0,
            std::string_view given = {}) {
    diedCount_ = healedCount_ = 0;
    auto now = after.patients.begin();
    for (int n = 1; n <= kPatientCount && !Complete(before, after); ++n, ++now) {
      Note(n, n == assigned ? given : std::string_view(before.patients[n].healer), *now);
    }
  }

  CourseOutcome Outcome() const {
    return {{died_.begin(), died_.begin() + diedCount_},
            {healed_.begin(), healed_.begin() + healedCount_}};
  }

 private:
  static bool Counted(std::int32_t before, int marks, std::int32_t after) {
    return after < kMaxCount && std::int64_t{before} + marks == after;
  }

  std::array<int, kPatientCount> died_;
  std::array<int, kPatientCount> healed_;
  int diedCount_ = 0;
  int healedCount_ = 0;
};

// The patients a treatment group reached, gathered in place.
class Reached {
 public:
  void Add(int n, std::int32_t before, std::int32_t after) {
    changes_[count_++] = {n, before, after};
  }

  TreatedGroup Group(std::int32_t amount) const {
    TreatedGroup group{amount, {}};
    group.reached.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) {
      group.reached.push_back({changes_[i].n, changes_[i].before, changes_[i].after});
    }
    return group;
  }

 private:
  // Not LifePointsChange, whose initializers would clear the whole array on every treatment.
  struct Change {
    int n;
    std::int32_t before;
    std::int32_t after;
  };
  std::array<Change, kPatientCount> changes_;
  int count_ = 0;
};

// The marks of a command on one patient: where the counters say that the passes marked others
// too (a roster that no pass had settled before the command), every patient's.
CourseOutcome MarksOfOne(const Roster& before, const Roster& after, int patient, int assigned = 0,
                         std::string_view given = {}) {
  Marks marks;
  marks.Note(patient,
             patient == assigned ? given : std::string_view(before.patients[patient].healer),
             after.patients[patient]);
  if (!marks.Complete(before, after)) marks.Find(before, after, assigned, given);
  return marks.Outcome();
}

// How the patients that a command names move in the day's row, gathered in locals (row 0 for
// none) and then added.
class RowMoves {
 public:
  // Most patients of a command stay in their band, which then needs no count.
  void Move(std::int32_t lifePointsBefore, std::int32_t dayBefore, const Patient& now) {
    const int from = BandOf(lifePointsBefore).value_or(0);
    const int to = BandOf(now.lifePoints).value_or(0);
    if (from != to) {
      --bands_[static_cast<std::size_t>(from)];
      ++bands_[static_cast<std::size_t>(to)];
    }
    lastDay_ += OnLastDay(now.dayOfIllness, now.lifePoints);
    lastDay_ -= OnLastDay(dayBefore, lifePointsBefore);
  }

  // A change of life points alone.
  void Change(const LifePointsChange& change, const Roster& after) {
    const Patient& now = after.patients[change.patient];
    Move(change.before, now.dayOfIllness, now);
  }

  void ApplyTo(CourseDay& day) const {
    for (std::size_t band = 1; band <= kBandCount; ++band) {
      day.bandCounts[band - 1] += bands_[band];
    }
    day.lastDayCount += lastDay_;
  }

 private:
  std::array<std::int32_t, kBandCount + 1> bands_{};
  std::int32_t lastDay_ = 0;
};

// What Assemble accepts of the parts: what the entries' makers can make.

bool IsPatient(int n) {
  return n >= 1 && n <= kPatientCount;
}

bool IsCount(std::int32_t count) {
  return count >= 0 && count <= kPatientCount;
}

bool ArePatients(const std::vector<int>& patients) {
  return std::all_of(patients.begin(), patients.end(), IsPatient) &&
         std::adjacent_find(patients.begin(), patients.end(), std::greater_equal<>()) ==
             patients.end();
}

bool IsName(const CourseName& name) {
  return name.text.size() <= kCourseNameLength &&
         (!name.cut || name.text.size() == kCourseNameLength);
}

bool IsGroup(const std::optional<TreatedGroup>& group) {
  if (!group) return true;
  int previous = 0;
  for (const LifePointsChange& change : group->reached) {
    if (!IsPatient(change.patient) || change.patient <= previous) return false;
    previous = change.patient;
  }
  return true;
}

bool IsAction(const CourseAction& action) {
  if (const auto* day = std::get_if<NextDayCommand>(&action)) {
    return IsCount(day->worse) && IsCount(day->better) && IsCount(day->worse + day->better) &&
           IsCount(day->lastDayCount);
  }
  if (const auto* healer = std::get_if<HealerCommand>(&action)) {
    return IsPatient(healer->patient) && IsName(healer->healer);
  }
  if (const auto* treat = std::get_if<TreatCommand>(&action)) {
    return IsName(treat->healer) && IsGroup(treat->followUps) && IsGroup(treat->firstTreatments);
  }
  if (const auto* effect = std::get_if<SpecialEffectCommand>(&action)) {
    return IsPatient(effect->change.patient);
  }
  if (const auto* healing = std::get_if<SpecialHealingCommand>(&action)) {
    return IsPatient(healing->patient);
  }
  return true;
}

bool IsOutcome(const CourseOutcome& outcome, const CourseAction& action) {
  const bool replacesGame =
      std::holds_alternative<ResetCommand>(action) || std::holds_alternative<LoadCommand>(action);
  if (replacesGame) return outcome == CourseOutcome{};
  return ArePatients(outcome.died) && ArePatients(outcome.healed);
}

bool IsDay(const CourseDay& day) {
  std::int32_t patients = 0;
  for (const std::int32_t count : day.bandCounts) {
    if (!IsCount(count)) return false;
    patients += count;
  }
  return IsCount(patients) && IsCount(day.lastDayCount);
}

bool EndsDay(const NextDayCommand& command, const CourseDay& day) {
  return command.healedCount == day.healedCount && command.deadCount == day.deadCount &&
         command.lastDayCount == day.lastDayCount;
}

// Whether the entries' days follow their commands, and a "Nächster Tag" that ends its day has
// the day's counts.
bool AreEntries(const std::vector<CourseEntry>& entries, const std::vector<CourseDay>& days,
                std::uint32_t droppedEntries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CourseEntry& entry = entries[i];
    const auto* nextDay = std::get_if<NextDayCommand>(&entry.action);
    const bool reset = std::holds_alternative<ResetCommand>(entry.action);
    if (!IsAction(entry.action) || !IsOutcome(entry.outcome, entry.action)) return false;
    if (i == 0) {
      const std::int32_t firstDay = nextDay != nullptr ? 1 : 0;
      if (entry.day < firstDay || (droppedEntries == 0 && entry.day != firstDay)) return false;
      if (reset && droppedEntries != 0) return false;
    } else if (reset || entry.day != entries[i - 1].day + (nextDay != nullptr ? 1 : 0)) {
      return false;
    }
    if (static_cast<std::size_t>(entry.day) >= days.size()) return false;
    const bool endsDay = i + 1 == entries.size() || entries[i + 1].day != entry.day;
    if (nextDay != nullptr && endsDay &&
        !EndsDay(*nextDay, days[static_cast<std::size_t>(entry.day)])) {
      return false;
    }
  }
  if (entries.empty()) return droppedEntries != 0 || days.size() == 1;
  return static_cast<std::size_t>(entries.back().day) + 1 == days.size();
}

}  // namespace

CourseName CourseName::Of(std::string_view name) {
  const bool cut = name.size() > kCourseNameLength;
  return {std::string(name.substr(0, kCourseNameLength)), cut};
}

bool HeldAtCeiling(const LifePointsChange& change, std::int32_t amount) {
  return std::int64_t{change.before} + amount > kLifePointsCeiling;
}

CourseEntry ResetEntry(const Roster&) {
  return {.action = ResetCommand{}, .outcome = {}};
}

CourseEntry NextDayEntry(const Roster& before, const Roster& after) {
  // Counted in locals, the bands as plain rows (0 for none) in four tallies taken in turn: one
  // tally would make each patient wait for the count of the one before, mostly in its band.
  std::int32_t worse = 0;
  std::int32_t better = 0;
  std::int32_t lastDay = 0;
  std::array<std::array<std::int32_t, kBandCount + 1>, 4> tallies{};
  auto was = before.patients.begin();
  std::size_t turn = 0;
  for (const Patient& now : after.patients) {
    const int from = BandOf(was->lifePoints).value_or(0);
    const int to = BandOf(now.lifePoints).value_or(0);
    const bool moved = from != 0 && to != 0;
    worse += moved && to < from;
    better += moved && to > from;
    ++tallies[turn++ % tallies.size()][static_cast<std::size_t>(to)];
    lastDay += OnLastDay(now.dayOfIllness, now.lifePoints);
    ++was;
  }
  NextDayCommand night{worse, better, {}, after.healedCount, after.deadCount, lastDay};
  for (const auto& tally : tallies) {
    for (std::size_t band = 1; band <= kBandCount; ++band)
      night.bandCounts[band - 1] += tally[band];
  }
  Marks marks;
  marks.Find(before, after);
  return {.action = night, .outcome = marks.Outcome()};
}

CourseEntry HealerEntry(const Roster& before, const Roster& after, int patient,
                        std::string_view healer) {
  return {.action = HealerCommand{patient, CourseName::Of(healer)},
          .outcome = MarksOfOne(before, after, patient, patient, healer)};
}

CourseEntry TreatEntry(const Roster& before, const Roster& after, std::string_view healer,
                       std::optional<std::int32_t> followUpAmount,
                       std::optional<std::int32_t> firstTreatmentAmount) {
  // Gathered in place, as the marks are.
  Reached followUps;
  Reached firstTreatments;
  Marks marks;
  auto now = after.patients.begin();
  int n = 1;
  for (const Patient& patient : before.patients) {
    if (patient.healer == healer && (patient.treated ? followUpAmount : firstTreatmentAmount)) {
      (patient.treated ? followUps : firstTreatments).Add(n, patient.lifePoints, now->lifePoints);
      marks.Note(n, patient.healer, *now);
    }
    ++n;
    ++now;
  }
  TreatCommand treat;
  treat.healer = CourseName::Of(healer);
  if (followUpAmount) treat.followUps = followUps.Group(*followUpAmount);
  if (firstTreatmentAmount) treat.firstTreatments = firstTreatments.Group(*firstTreatmentAmount);
  if (!marks.Complete(before, after)) marks.Find(before, after);
  return {.action = std::move(treat), .outcome = marks.Outcome()};
}

CourseEntry SpecialEffectEntry(const Roster& before, const Roster& after, int patient,
                               std::int32_t amount) {
  const LifePointsChange change{patient, before.patients[patient].lifePoints,
                                after.patients[patient].lifePoints};
  return {.action = SpecialEffectCommand{amount, change},
          .outcome = MarksOfOne(before, after, patient)};
}

CourseEntry SpecialHealingEntry(const Roster& before, const Roster& after, int patient) {
  return {.action = SpecialHealingCommand{patient, before.patients[patient].dayOfIllness},
          .outcome = MarksOfOne(before, after, patient)};
}

CourseEntry LoadEntry(const Roster&, bool courseCarried) {
  return {.action = LoadCommand{courseCarried}, .outcome = {}};
}

CourseDay CourseDayOf(std::int32_t day, const Roster& roster) {
  CourseDay row{.day = day, .healedCount = roster.healedCount, .deadCount = roster.deadCount};
  for (const Patient& patient : roster.patients) {
    if (const auto band = BandOf(patient.lifePoints)) ++row.bandCounts[*band - 1];
    row.lastDayCount += OnLastDay(patient.dayOfIllness, patient.lifePoints);
  }
  return row;
}

Course::Course(const Roster& start) : today_(CourseDayOf(0, start)) {}

void Course::Record(CourseEntry entry, const Roster& after) {
  const CourseAction& action = entry.action;
  if (std::holds_alternative<ResetCommand>(action)) {
    *this = Course(after);
  } else if (const auto* night = std::get_if<NextDayCommand>(&action)) {
    earlierDays_.Push(today_);
    today_ = {IncrementSaturated(today_.day), night->bandCounts, night->healedCount,
              night->deadCount, night->lastDayCount};
  } else if (std::holds_alternative<LoadCommand>(action)) {
    today_ = CourseDayOf(today_.day, after);
  } else {
    // Heiler zuweisen changes names alone; the others move the patients that their entries name.
    RowMoves moves;
    if (const auto* treat = std::get_if<TreatCommand>(&action)) {
      for (const auto* group : {&treat->followUps, &treat->firstTreatments}) {
        if (!*group) continue;
        for (const LifePointsChange& change : (*group)->reached) moves.Change(change, after);
      }
    } else if (const auto* effect = std::get_if<SpecialEffectCommand>(&action)) {
      moves.Change(effect->change, after);
    } else if (const auto* healing = std::get_if<SpecialHealingCommand>(&action)) {
      const Patient& now = after.patients[healing->patient];
      moves.Move(now.lifePoints, healing->dayOfIllnessBefore, now);
    }
    moves.ApplyTo(today_);
    today_.healedCount = after.healedCount;
    today_.deadCount = after.deadCount;
  }
  entry.day = today_.day;
  entries_.Push(std::move(entry));
}

std::vector<CourseDay> Course::Days() const {
  std::vector<CourseDay> days;
  days.reserve(DayCount());
  for (const CourseDay* day : earlierDays_.Items()) days.push_back(*day);
  days.push_back(today_);
  return days;
}

std::optional<Course> Course::Assemble(std::vector<CourseDay> days,
                                       std::vector<CourseEntry> entries,
                                       std::uint32_t droppedEntries) {
  if (days.empty()) return std::nullopt;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].day < 0 || static_cast<std::size_t>(days[i].day) != i || !IsDay(days[i])) {
      return std::nullopt;
    }
  }
  if (!AreEntries(entries, days, droppedEntries)) return std::nullopt;
  Course course;
  course.today_ = days.back();
  days.pop_back();
  for (const CourseDay& day : days) course.earlierDays_.Push(day);
  for (CourseEntry& entry : entries) course.entries_.Push(std::move(entry));
  course.droppedEntries_ = droppedEntries;
  return course;
}

Course CourseAfterLoad(std::optional<Course> carried, const Roster& after) {
  const bool courseCarried = carried.has_value();
  Course course = courseCarried ? std::move(*carried) : Course(after);
  course.Record(LoadEntry(after, courseCarried), after);
  return course;
}

}  // namespace pocken
