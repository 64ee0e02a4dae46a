#include "savefile/save_format.h"

#include <algorithm>
#include <array>
#include <limits>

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
    std::string text(static_cast<std::size_t>(length), '\0');
    Exactly(text.data(), text.size(), field);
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

TKranker DecodePatient(Decoder& in, int n) {
  TKranker patient;
  patient.ID = in.Int32({"ID", n});
  patient.LeP = in.Int32({"LeP", n});
  patient.Krankheitstag = in.Int32({"Krankheitstag", n});
  const std::int32_t length = in.Int32({"length of Behandelnder", n});
  patient.Behandelnder = in.Text(length, {"Behandelnder", n});
  patient.Anbehandelt = in.Flag({"Anbehandelt byte", n});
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

std::string EncodeRoster(const Roster& roster) {
  // Sized once: a buffer that grows while it fills would briefly hold a long name twice.
  std::size_t size = kEmptyRosterFileSize;
  for (int n = 1; n <= kPatientCount; ++n) size += roster.Kranke[n].Behandelnder.size();
  std::string out;
  out.reserve(size);
  for (int n = 1; n <= kPatientCount; ++n) {
    const TKranker& patient = roster.Kranke[n];
    if (patient.Behandelnder.size() > std::numeric_limits<std::int32_t>::max()) {
      throw FormatError("the Behandelnder of patient " + std::to_string(n) +
                        " is too long for a save file");
    }
    PutInt32(out, patient.ID);
    PutInt32(out, patient.LeP);
    PutInt32(out, patient.Krankheitstag);
    PutInt32(out, static_cast<std::int32_t>(patient.Behandelnder.size()));
    out += patient.Behandelnder;
    out.push_back(patient.Anbehandelt ? 1 : 0);
  }
  PutInt32(out, roster.GeheiltZahl);
  PutInt32(out, roster.TotZahl);
  return out;
}

Roster DecodeRoster(ByteSource& source) {
  Decoder in(source);
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.Kranke[n] = DecodePatient(in, n);
  roster.GeheiltZahl = in.Int32({"GeheiltZahl"});
  roster.TotZahl = in.Int32({"TotZahl"});
  return roster;
}

Roster DecodeRoster(std::string_view bytes) {
  MemorySource source(bytes);
  return DecodeRoster(source);
}

}  // namespace pocken
