#include "savefile/save_format.h"

#include "savefile/course_block.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace pocken {
namespace {

void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// Names a field in an error message. Spelled out only when a message is built: a load would
// otherwise build a string for each of its 824 fields.
struct Field {
  const char* name;
  int patient = 0;  // 0 for the counters after the records

  std::string Describe() const {
    std::string text = name;
    if (patient != 0) text += " of patient " + std::to_string(patient);
    return text;
  }
};

class Decoder {
 public:
  explicit Decoder(ByteSource& source) : source_(source) {}

  std::int32_t Int32(const Field& field) {
    std::array<unsigned char, 4> bytes{};
    Exactly(reinterpret_cast<char*>(bytes.data()), bytes.size(), field);
    const std::uint32_t bits =
        bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(bits);
  }

  std::string Text(std::int32_t length, const Field& field) {
    if (length < 0) throw FormatError("the " + field.Describe() + " has a negative length");
    if (static_cast<std::uint64_t>(length) > source_.Remaining()) {
      throw FormatError("the " + field.Describe() + " is longer than the rest of the file");
    }
    // In steps, each allocated only once the bytes before it have arrived: a source may
    // deliver fewer bytes than it claims. A name longer than one step is copied together
    // once it is whole, so no string ever grows (and doubles its capacity).
    std::vector<std::string> steps;
    for (auto left = static_cast<std::size_t>(length); left > 0;) {
      std::string& step = steps.emplace_back(std::min(left, kNameReadStep), '\0');
      Exactly(step.data(), step.size(), field);
      left -= step.size();
    }
    if (steps.size() == 1) return std::move(steps.front());
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (const std::string& step : steps) text += step;
    return text;
  }

  bool Flag(const Field& field) {
    char byte = 0;
    Exactly(&byte, 1, field);
    if (byte != 0 && byte != 1) {
      throw FormatError("the " + field.Describe() + " is " +
                        std::to_string(static_cast<unsigned char>(byte)) + ", not 0 or 1");
    }
    return byte == 1;
  }

 private:
  void Exactly(char* into, std::size_t count, const Field& field) {
    if (source_.Read(into, count) != count) {
      throw FormatError("the file ends inside the " + field.Describe());
    }
  }

  ByteSource& source_;
};

Patient DecodePatient(Decoder& in, int n) {
  Patient patient;
  patient.id = in.Int32({"ID", n});
  patient.lifePoints = in.Int32({"LeP", n});
  patient.dayOfIllness = in.Int32({"Krankheitstag", n});
  const std::int32_t length = in.Int32({"length of Behandelnder", n});
  patient.healer = in.Text(length, {"Behandelnder", n});
  patient.treated = in.Flag({"Anbehandelt byte", n});
  return patient;
}

}  // namespace

std::size_t MemorySource::Read(char* into, std::size_t count) {
  const std::size_t given = std::min(count, bytes_.size());
  // Not memcpy: an empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
  std::copy_n(bytes_.data(), given, into);
  bytes_.remove_prefix(given);
  return given;
}

std::uint64_t EncodedSize(const Roster& roster) {
  std::uint64_t size = kEmptyRosterFileSize;
  for (int n = 1; n <= kPatientCount; ++n) size += roster.patients[n].healer.size();
  return size;
}

namespace {

void AppendRoster(std::string& out, const Roster& roster) {
  for (int n = 1; n <= kPatientCount; ++n) {
    const Patient& patient = roster.patients[n];
    if (patient.healer.size() > std::numeric_limits<std::int32_t>::max()) {
      throw FormatError("the Behandelnder of patient " + std::to_string(n) +
                        " is too long for a save file");
    }
    PutInt32(out, patient.id);
    PutInt32(out, patient.lifePoints);
    PutInt32(out, patient.dayOfIllness);
    PutInt32(out, static_cast<std::int32_t>(patient.healer.size()));
    out += patient.healer;
    out.push_back(patient.treated ? 1 : 0);
  }
  PutInt32(out, roster.healedCount);
  PutInt32(out, roster.deadCount);
}

}  // namespace

std::string EncodeRoster(const Roster& roster) {
  // Sized once: a buffer that grows while it fills would briefly hold a long name twice.
  std::string out;
  out.reserve(static_cast<std::size_t>(EncodedSize(roster)));
  AppendRoster(out, roster);
  return out;
}

std::string EncodeGame(const Roster& roster, const Course& course, std::uint64_t largestFile) {
  const std::uint64_t size = EncodedSize(roster);
  const std::string block =
      EncodeCourseBlock(course, roster, largestFile > size ? largestFile - size : 0);
  std::string out;
  out.reserve(static_cast<std::size_t>(size + block.size()));
  AppendRoster(out, roster);
  out += block;
  return out;
}

Roster DecodeRoster(ByteSource& source) {
  Decoder in(source);
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.patients[n] = DecodePatient(in, n);
  roster.healedCount = in.Int32({"healedCount"});
  roster.deadCount = in.Int32({"deadCount"});
  return roster;
}

Roster DecodeRoster(std::string_view bytes) {
  MemorySource source(bytes);
  return DecodeRoster(source);
}

SavedGame DecodeGame(ByteSource& source) {
  SavedGame game{DecodeRoster(source), std::nullopt};
  CourseRead read = DecodeCourseBlock(source, game.roster);
  game.course = std::move(read.course);
  game.note = read.note;
  return game;
}

SavedGame DecodeGame(std::string_view bytes) {
  MemorySource source(bytes);
  return DecodeGame(source);
}

}  // namespace pocken
