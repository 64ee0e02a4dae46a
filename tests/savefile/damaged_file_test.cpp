// Damaged save files on disk, loaded through the real file path: each is rejected with a
// message naming the file and the fault, and the live roster stays exactly as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "model/disease_course.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/sample_roster.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

// One field of a file: where it ends, and what the reader must say when the file stops
// before that end.
struct Field {
  std::size_t end;
  std::string cutOff;
};

// The layout of roster's file, written out field by field from the record description.
std::vector<Field> Layout(const Roster& roster) {
  std::vector<Field> fields;
  std::size_t at = 0;
  const auto add = [&](std::size_t size, std::string cutOff) {
    at += size;
    fields.push_back({at, std::move(cutOff)});
  };
  for (int n = 1; n <= kPatientCount; ++n) {
    const std::string of = " of patient " + std::to_string(n);
    add(4, "the file ends inside the ID" + of);
    add(4, "the file ends inside the LeP" + of);
    add(4, "the file ends inside the Krankheitstag" + of);
    add(4, "the file ends inside the length of Behandelnder" + of);
    const std::size_t length = roster.patients[n].healer.size();
    if (length > 0) add(length, "the Behandelnder" + of + " is longer than the rest of the file");
    add(1, "the file ends inside the Anbehandelt byte" + of);
  }
  add(4, "the file ends inside the healedCount");
  add(4, "the file ends inside the deadCount");
  return fields;
}

std::size_t RecordStart(const Roster& roster, int n) {
  std::size_t at = 0;
  for (int before = 1; before < n; ++before) {
    at += kEmptyRecordSize + roster.patients[before].healer.size();
  }
  return at;
}

void PutInt32(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(bits >> (8 * k) & 0xFF);
}

class DamagedFileTest : public ::testing::Test {
 protected:
  DamagedFileTest() : saved(test_support::SampleRoster()) {
    test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
    ResetOutbreak(live, random);
    live.patients[5].healer = "Elvane";
    SaveRoster(saved);
    valid = test_support::ReadFile(kSaveFileName);
  }

  // Loads "Test.sav" into the live roster, which must fail and leave the roster as it was,
  // and returns the error.
  std::string LoadError() {
    const Roster before = live;
    const std::string message = test_support::ErrorOf([&] { LoadRoster(live); }, "(loaded)");
    EXPECT_EQ(live, before) << "a rejected file changed the roster";
    return message;
  }

  std::string Invalid(const std::string& fault) const {
    return "Invalid save file \"" + (directory.path() / kSaveFileName).string() + "\": " + fault;
  }

  test_support::TemporaryDirectory directory;
  Roster saved;
  Roster live;
  std::string valid;
};

TEST_F(DamagedFileTest, EveryTruncationIsRejectedWithTheFieldItEndsIn) {
  const std::vector<Field> layout = Layout(saved);
  ASSERT_EQ(layout.back().end, valid.size()) << "the layout must describe the whole file";
  auto field = layout.begin();
  for (std::size_t length = 0; length < valid.size() && !HasFailure(); ++length) {
    SCOPED_TRACE("file cut to " + std::to_string(length) + " bytes");
    while (field->end <= length) ++field;
    test_support::WriteFile(kSaveFileName, std::string_view(valid).substr(0, length));
    EXPECT_EQ(LoadError(), Invalid(field->cutOff));
  }
}

enum class Part { kLength, kAnbehandelt };

struct Corruption {
  const char* name;
  int patient;
  Part part;
  std::int64_t value;  // the length, or the Anbehandelt byte
  bool afterTheRest;   // the length is value plus the bytes that follow the length field
  std::string fault;
};

class CorruptedFieldTest : public DamagedFileTest,
                           public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptedFieldTest, IsRejectedWithTheFault) {
  const Corruption& corruption = GetParam();
  std::string bytes = valid;
  const std::size_t record = RecordStart(saved, corruption.patient);
  if (corruption.part == Part::kLength) {
    const std::size_t field = record + 12;
    const std::size_t rest = bytes.size() - field - 4;
    const std::int64_t length =
        corruption.value + (corruption.afterTheRest ? static_cast<std::int64_t>(rest) : 0);
    PutInt32(bytes, field, static_cast<std::int32_t>(length));
  } else {
    const std::size_t flag = record + 16 + saved.patients[corruption.patient].healer.size();
    ASSERT_LE(bytes[flag], 1) << "must hit the Anbehandelt byte";
    bytes[flag] = static_cast<char>(corruption.value);
  }
  test_support::WriteFile(kSaveFileName, bytes);
  EXPECT_EQ(LoadError(), Invalid(corruption.fault));
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    SingleFields, CorruptedFieldTest,
    ::testing::Values(
        Corruption{"MinusOneLength", 1, Part::kLength, -1, false,
                   "the Behandelnder of patient 1 has a negative length"},
        Corruption{"SmallestLength", 137, Part::kLength, kInt32Min, false,
                   "the Behandelnder of patient 137 has a negative length"},
        Corruption{"LengthOnePastTheEnd", 137, Part::kLength, 1, true,
                   "the Behandelnder of patient 137 is longer than the rest of the file"},
        Corruption{"LengthTakingTheRest", 137, Part::kLength, 0, true,
                   "the file ends inside the Anbehandelt byte of patient 137"},
        Corruption{"LargestLength", 68, Part::kLength, kInt32Max, false,
                   "the Behandelnder of patient 68 is longer than the rest of the file"},
        Corruption{"AnbehandeltTwo", 1, Part::kAnbehandelt, 2, false,
                   "the Anbehandelt byte of patient 1 is 2, not 0 or 1"},
        Corruption{"Anbehandelt255", 137, Part::kAnbehandelt, 255, false,
                   "the Anbehandelt byte of patient 137 is 255, not 0 or 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// UBSan caught this one: reading from a view without data passed a null pointer to memcpy.
TEST(DamagedBytesTest, AViewWithoutDataIsAnEmptyFile) {
  try {
    DecodeRoster(std::string_view{});
    FAIL() << "decoded";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), "the file ends inside the ID of patient 1");
  }
}

}  // namespace
}  // namespace pocken
