#include "savefile/course_block.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "savefile/crc32.h"

namespace pocken {
namespace {

// The bytes of a day in the table: seven bands, the last-day count, the two counters.
constexpr std::size_t kDaySize = 16;
// A block is read in steps of a name's, so that a length that the file does not hold allocates
// no more than one step.
constexpr std::size_t kReadStep = kNameReadStep;

constexpr std::uint8_t kReset = 1;
constexpr std::uint8_t kNextDay = 2;
constexpr std::uint8_t kAssignHealer = 3;
constexpr std::uint8_t kTreat = 4;
constexpr std::uint8_t kSpecialEffect = 5;
constexpr std::uint8_t kSpecialHealing = 6;
constexpr std::uint8_t kLoad = 7;

constexpr std::uint8_t kFollowUps = 1;
constexpr std::uint8_t kFirstTreatments = 2;

class Writer {
 public:
  // A count, a patient number or a flag, which the course keeps within a byte.
  void U8(std::int64_t value, const char* what) {
    if (value < 0 || value > 0xFF) {
      throw std::invalid_argument(std::string("the course's ") + what + " " +
                                  std::to_string(value) + " does not fit its byte");
    }
    Little(static_cast<std::uint32_t>(value), 1);
  }
  void U16(std::uint16_t value) { Little(value, 2); }
  void U32(std::uint32_t value) { Little(value, 4); }
  void I32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }
  void Bytes(std::string_view bytes) { bytes_ += bytes; }

  std::string& bytes() { return bytes_; }

 private:
  void Little(std::uint32_t bits, int count) {
    for (int k = 0; k < count; ++k) bytes_.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
  }

  std::string bytes_;
};

void PutState(Writer& out, const std::array<std::int32_t, kBandCount>& bands, std::int32_t lastDay,
              std::int32_t healed, std::int32_t dead) {
  for (const std::int32_t count : bands) out.U8(count, "band count");
  out.U8(lastDay, "last-day count");
  out.I32(healed);
  out.I32(dead);
}

void PutPatients(Writer& out, const std::vector<int>& patients) {
  out.U8(static_cast<std::int64_t>(patients.size()), "number of patients");
  for (const int n : patients) out.U8(n, "patient");
}

void PutName(Writer& out, const CourseName& name) {
  if (name.text.size() > kCourseNameLength) {
    throw std::invalid_argument("a name of the course is longer than " +
                                std::to_string(kCourseNameLength) + " bytes");
  }
  out.U16(static_cast<std::uint16_t>(name.text.size()));
  out.U8(name.cut ? 1 : 0, "cut flag");
  out.Bytes(name.text);
}

void PutGroup(Writer& out, const TreatedGroup& group) {
  out.I32(group.amount);
  out.U8(static_cast<std::int64_t>(group.reached.size()), "number of patients");
  for (const LifePointsChange& change : group.reached) {
    out.U8(change.patient, "patient");
    out.I32(change.before);
    out.I32(change.after);
  }
}

struct PutAction {
  Writer& out;

  void operator()(const ResetCommand&) const { out.U8(kReset, "command"); }
  void operator()(const NextDayCommand& night) const {
    out.U8(kNextDay, "command");
    out.U8(night.worse, "number of patients");
    out.U8(night.better, "number of patients");
    PutState(out, night.bandCounts, night.lastDayCount, night.healedCount, night.deadCount);
  }
  void operator()(const HealerCommand& assigned) const {
    out.U8(kAssignHealer, "command");
    out.U8(assigned.patient, "patient");
    PutName(out, assigned.healer);
  }
  void operator()(const TreatCommand& treat) const {
    out.U8(kTreat, "command");
    PutName(out, treat.healer);
    out.U8((treat.followUps ? kFollowUps : 0) | (treat.firstTreatments ? kFirstTreatments : 0),
           "groups");
    if (treat.followUps) PutGroup(out, *treat.followUps);
    if (treat.firstTreatments) PutGroup(out, *treat.firstTreatments);
  }
  void operator()(const SpecialEffectCommand& effect) const {
    out.U8(kSpecialEffect, "command");
    out.U8(effect.change.patient, "patient");
    out.I32(effect.amount);
    out.I32(effect.change.before);
    out.I32(effect.change.after);
  }
  void operator()(const SpecialHealingCommand& healing) const {
    out.U8(kSpecialHealing, "command");
    out.U8(healing.patient, "patient");
    out.I32(healing.dayOfIllnessBefore);
  }
  void operator()(const LoadCommand& load) const {
    out.U8(kLoad, "command");
    out.U8(load.courseCarried ? 1 : 0, "carried flag");
  }
};

std::string EntryBytes(const CourseEntry& entry) {
  Writer out;
  std::visit(PutAction{out}, entry.action);
  PutPatients(out, entry.outcome.died);
  PutPatients(out, entry.outcome.healed);
  return std::move(out.bytes());
}

std::uint32_t LittleWord(const char* bytes) {
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = bits << 8 | static_cast<unsigned char>(bytes[k]);
  return bits;
}

// Reads the content of a block; a read past its end gives zeros and fails the whole.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
  std::uint32_t U32() { return Little(4); }
  std::int32_t I32() { return static_cast<std::int32_t>(Little(4)); }

  std::string_view Bytes(std::size_t count) {
    if (count > bytes_.size()) {
      Fail();
      return {};
    }
    const std::string_view taken = bytes_.substr(0, count);
    bytes_.remove_prefix(count);
    return taken;
  }

  void Fail() {
    failed_ = true;
    bytes_ = {};
  }

  bool failed() const { return failed_; }
  std::size_t left() const { return bytes_.size(); }

 private:
  std::uint32_t Little(std::size_t count) {
    const std::string_view taken = Bytes(count);
    std::uint32_t bits = 0;
    for (std::size_t k = taken.size(); k > 0; --k) {
      bits = bits << 8 | static_cast<unsigned char>(taken[k - 1]);
    }
    return bits;
  }

  std::string_view bytes_;
  bool failed_ = false;
};

void ReadState(Reader& in, std::array<std::int32_t, kBandCount>& bands, std::int32_t& lastDay,
               std::int32_t& healed, std::int32_t& dead) {
  for (std::int32_t& count : bands) count = in.U8();
  lastDay = in.U8();
  healed = in.I32();
  dead = in.I32();
}

std::vector<int> ReadPatients(Reader& in) {
  std::vector<int> patients(in.U8());
  for (int& n : patients) n = in.U8();
  return patients;
}

CourseName ReadName(Reader& in) {
  const std::size_t length = in.U16();
  const std::uint8_t cut = in.U8();
  if (length > kCourseNameLength || cut > 1) in.Fail();
  return {std::string(in.Bytes(length)), cut == 1};
}

TreatedGroup ReadGroup(Reader& in) {
  TreatedGroup group{in.I32(), {}};
  group.reached.resize(in.U8());
  for (LifePointsChange& change : group.reached) {
    change.patient = in.U8();
    change.before = in.I32();
    change.after = in.I32();
  }
  return group;
}

CourseAction ReadAction(Reader& in) {
  switch (in.U8()) {
    case kReset:
      return ResetCommand{};
    case kNextDay: {
      NextDayCommand night{in.U8(), in.U8()};
      ReadState(in, night.bandCounts, night.lastDayCount, night.healedCount, night.deadCount);
      return night;
    }
    case kAssignHealer: {
      const int patient = in.U8();
      return HealerCommand{patient, ReadName(in)};
    }
    case kTreat: {
      TreatCommand treat{ReadName(in), std::nullopt, std::nullopt};
      const std::uint8_t groups = in.U8();
      if ((groups & ~(kFollowUps | kFirstTreatments)) != 0) in.Fail();
      if ((groups & kFollowUps) != 0) treat.followUps = ReadGroup(in);
      if ((groups & kFirstTreatments) != 0) treat.firstTreatments = ReadGroup(in);
      return treat;
    }
    case kSpecialEffect: {
      const int patient = in.U8();
      const std::int32_t amount = in.I32();
      const std::int32_t before = in.I32();
      return SpecialEffectCommand{amount, {patient, before, in.I32()}};
    }
    case kSpecialHealing: {
      const int patient = in.U8();
      return SpecialHealingCommand{patient, in.I32()};
    }
    case kLoad: {
      const std::uint8_t carried = in.U8();
      if (carried > 1) in.Fail();
      return LoadCommand{carried == 1};
    }
    default:
      in.Fail();
      return ResetCommand{};
  }
}

// The course of the content, or nothing where the content makes none; the game's checksum is
// looked at by the caller.
std::optional<Course> ReadCourse(Reader& in) {
  const std::uint32_t dayCount = in.U32();
  if (dayCount == 0 || dayCount > in.left() / kDaySize) return std::nullopt;
  std::vector<CourseDay> days(dayCount);
  for (std::size_t n = 0; n < days.size(); ++n) {
    CourseDay& day = days[n];
    day.day = static_cast<std::int32_t>(n);
    ReadState(in, day.bandCounts, day.lastDayCount, day.healedCount, day.deadCount);
  }
  const std::uint32_t dropped = in.U32();
  const std::uint32_t entryCount = in.U32();
  const std::int32_t firstDay = in.I32();
  if (firstDay < 0 || static_cast<std::uint32_t>(firstDay) >= dayCount) return std::nullopt;
  if (entryCount == 0 && firstDay != 0) return std::nullopt;
  // Grown entry by entry: a count is only a claim until its entries are read.
  std::vector<CourseEntry> entries;
  std::int32_t day = firstDay;
  while (entries.size() < entryCount && !in.failed()) {
    CourseEntry entry;
    entry.action = ReadAction(in);
    entry.outcome.died = ReadPatients(in);
    entry.outcome.healed = ReadPatients(in);
    // A day beyond the table fails in Assemble; the table has fewer days than an int holds.
    if (!entries.empty() && std::holds_alternative<NextDayCommand>(entry.action)) ++day;
    entry.day = day;
    entries.push_back(std::move(entry));
  }
  if (in.failed() || in.left() != 0) return std::nullopt;
  return Course::Assemble(std::move(days), std::move(entries), dropped);
}

CourseRead Note(CourseNote note) {
  return {std::nullopt, note};
}

}  // namespace

std::uint32_t GameChecksum(const Roster& roster) {
  // The bytes between two names in one piece: the Anbehandelt byte of the patient before, and
  // the ID, LeP, Krankheitstag and name length of the next; the counters after the last.
  std::array<char, 17> between{};
  std::size_t filled = 0;
  const auto put = [&](std::int64_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) between[filled++] = static_cast<char>((bits >> (8 * k)) & 0xFF);
  };
  Crc32 crc;
  for (const Patient& patient : roster.patients) {
    put(patient.id);
    put(patient.lifePoints);
    put(patient.dayOfIllness);
    put(static_cast<std::int64_t>(patient.healer.size()));
    crc.Add({between.data(), filled});
    crc.Add(patient.healer);
    between[0] = patient.treated ? 1 : 0;
    filled = 1;
  }
  put(roster.healedCount);
  put(roster.deadCount);
  crc.Add({between.data(), filled});
  return crc.Value();
}

std::string EncodeCourseBlock(const Course& course, const Roster& roster, std::uint64_t room) {
  if (course.Today() != CourseDayOf(course.Today().day, roster)) {
    throw std::invalid_argument("the course does not end with the game it is saved with");
  }
  const std::uint64_t budget = std::min<std::uint64_t>(room, kLargestCourseBlock);
  Writer content;
  content.U32(GameChecksum(roster));
  const std::vector<CourseDay> days = course.Days();
  content.U32(static_cast<std::uint32_t>(days.size()));
  for (const CourseDay& day : days) {
    PutState(content, day.bandCounts, day.lastDayCount, day.healedCount, day.deadCount);
  }
  // The dropped count, the number of entries and the first one's day come next.
  std::uint64_t used = kCourseHeaderSize + content.bytes().size() + 12;
  if (used > budget) return {};

  const std::vector<const CourseEntry*> entries = course.Entries();
  std::vector<std::string> kept;  // newest first
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    std::string bytes = EntryBytes(**entry);
    if (used + bytes.size() > budget) break;
    used += bytes.size();
    kept.push_back(std::move(bytes));
  }
  const std::uint64_t dropped =
      std::uint64_t{course.DroppedEntries()} + entries.size() - kept.size();
  content.U32(static_cast<std::uint32_t>(
      std::min<std::uint64_t>(dropped, std::numeric_limits<std::uint32_t>::max())));
  content.U32(static_cast<std::uint32_t>(kept.size()));
  content.I32(kept.empty() ? 0 : entries[entries.size() - kept.size()]->day);
  for (auto bytes = kept.rbegin(); bytes != kept.rend(); ++bytes) content.Bytes(*bytes);

  Writer block;
  block.Bytes(kCourseTag);
  block.U32(kCourseVersion);
  block.U32(static_cast<std::uint32_t>(content.bytes().size()));
  block.U32(Crc32Of(content.bytes()));
  block.Bytes(content.bytes());
  return std::move(block.bytes());
}

CourseRead DecodeCourseBlock(ByteSource& rest, const Roster& roster) {
  std::array<char, kCourseHeaderSize> header{};
  const std::size_t got = rest.Read(header.data(), header.size());
  if (got == 0) return Note(CourseNote::kNone);
  const std::size_t tagSeen = std::min(got, kCourseTag.size());
  if (std::string_view(header.data(), tagSeen) != kCourseTag.substr(0, tagSeen)) {
    return Note(CourseNote::kForeign);
  }
  if (got < header.size()) return Note(CourseNote::kCutShort);
  const std::uint32_t version = LittleWord(header.data() + 4);
  const std::uint32_t length = LittleWord(header.data() + 8);
  const std::uint32_t checksum = LittleWord(header.data() + 12);
  if (version > kCourseVersion) return Note(CourseNote::kLaterVersion);
  if (version == 0 || length > kLargestCourseBlock - kCourseHeaderSize) {
    return Note(CourseNote::kDamaged);
  }
  if (length > rest.Remaining()) return Note(CourseNote::kCutShort);

  // In steps, each allocated once the bytes before it have arrived, and joined once all have,
  // as a name is read: a source may deliver fewer bytes than it claims.
  std::vector<std::string> steps;
  for (std::size_t left = length; left > 0;) {
    std::string& step = steps.emplace_back(std::min(left, kReadStep), '\0');
    if (rest.Read(step.data(), step.size()) != step.size()) return Note(CourseNote::kCutShort);
    left -= step.size();
  }
  std::string content;
  content.reserve(length);
  for (const std::string& step : steps) content += step;
  steps.clear();
  if (Crc32Of(content) != checksum) return Note(CourseNote::kDamaged);

  Reader in(content);
  if (in.U32() != GameChecksum(roster)) return Note(CourseNote::kOtherGame);
  std::optional<Course> course = ReadCourse(in);
  if (!course || course->Today() != CourseDayOf(course->Today().day, roster)) {
    return Note(CourseNote::kDamaged);
  }
  return {std::move(course), CourseNote::kCarried};
}

}  // namespace pocken
