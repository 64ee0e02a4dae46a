#include "savefile/save_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/disease_course.h"
#include "tests/support/scripted_random.h"

namespace pocken {
namespace {

std::string Int32Bytes(std::uint32_t bits) {
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
          static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}

// Built by hand from the layout, not by the writer.
std::string GoldenFile() {
  std::string bytes;
  for (int n = 1; n <= kPatientCount; ++n) {
    bytes += Int32Bytes(n);
    if (n == 2) {
      bytes += Int32Bytes(0xFFFFFFE2);  // -30
      bytes += Int32Bytes(0x01020304);
      bytes += Int32Bytes(7) + "Geheilt";
      bytes += '\x01';
    } else if (n == 137) {
      bytes += Int32Bytes(0x80000000);
      bytes += Int32Bytes(0x7FFFFFFF);
      bytes += Int32Bytes(5) + "Elv\xE4n";
      bytes += '\x00';
    } else {
      bytes += Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(0) + '\x00';
    }
  }
  return bytes + Int32Bytes(1) + Int32Bytes(0xFFFFFFFF);
}

Roster GoldenRoster() {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.patients[n].id = n;
  roster.patients[2] = Patient{2, -30, 0x01020304, "Geheilt", true};
  roster.patients[137] = Patient{137, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(), "Elv\xE4n", false};
  roster.healedCount = 1;
  roster.deadCount = -1;
  return roster;
}

TEST(SaveFormatTest, EncodesTheGoldenFileByteForByte) {
  const std::string golden = GoldenFile();
  EXPECT_EQ(golden.size(), kEmptyRosterFileSize + 7 + 5);
  EXPECT_EQ(EncodeRoster(GoldenRoster()), golden);
}

TEST(SaveFormatTest, DecodesTheGoldenFile) {
  EXPECT_EQ(DecodeRoster(GoldenFile()), GoldenRoster());
}

TEST(SaveFormatTest, AnEmptyRosterTakes2337Bytes) {
  EXPECT_EQ(kEmptyRosterFileSize, 2337u);
  EXPECT_EQ(EncodeRoster(Roster{}), std::string(2337, '\0'));
}

TEST(SaveFormatTest, AHealedRecordTakes24Bytes) {
  Roster roster;
  roster.patients[1].healer = "Geheilt";
  const std::string bytes = EncodeRoster(roster);
  EXPECT_EQ(bytes.size(), 2337u + 7);
  EXPECT_EQ(bytes.substr(12, 12), Int32Bytes(7) + "Geheilt" + '\0');
  EXPECT_EQ(bytes.substr(24, 4), Int32Bytes(0)) << "patient 2 starts at byte 24";
}

TEST(SaveFormatTest, ResetRosterRoundTrips) {
  Roster roster;
  test_support::ScriptedRandom random(&test_support::ScriptedRandom::Highest);
  ResetOutbreak(roster, random);
  roster.patients[9].healer = std::string("Qu\0\xFF\x80", 5);
  const Roster decoded = DecodeRoster(EncodeRoster(roster));
  EXPECT_EQ(decoded, roster);
  EXPECT_EQ(decoded.healedCount, 1);
}

TEST(SaveFormatTest, IgnoresBytesAfterTheCounters) {
  EXPECT_EQ(DecodeRoster(GoldenFile() + "trailing junk"), GoldenRoster());
}

struct DamageCase {
  const char* what;
  std::size_t offset;            // where the damage starts in the golden file
  std::string replacement = {};  // written over the golden bytes there
  bool cutAfter = false;         // drop everything after the replacement
  const char* message;
};

class DamagedFormatTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFormatTest, IsRejectedWithTheReason) {
  const DamageCase& c = GetParam();
  std::string bytes = GoldenFile();
  bytes.replace(c.offset, c.replacement.size(), c.replacement);
  if (c.cutAfter) bytes.resize(c.offset + c.replacement.size());
  try {
    DecodeRoster(bytes);
    FAIL() << "accepted";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), c.message);
  }
}

// Patient 2 starts at 17; its length field at 29, its text at 33, its flag at 40.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedFormatTest,
    ::testing::Values(
        DamageCase{.what = "empty",
                   .offset = 0,
                   .cutAfter = true,
                   .message = "the file ends inside the ID of patient 1"},
        DamageCase{.what = "midField",
                   .offset = 19,
                   .cutAfter = true,
                   .message = "the file ends inside the ID of patient 2"},
        DamageCase{.what = "midText",
                   .offset = 35,
                   .cutAfter = true,
                   .message = "the Behandelnder of patient 2 is longer than the rest of the file"},
        DamageCase{.what = "beforeFlag",
                   .offset = 40,
                   .cutAfter = true,
                   .message = "the file ends inside the Anbehandelt byte of patient 2"},
        DamageCase{.what = "beforeTotZahl",
                   .offset = GoldenFile().size() - 4,
                   .cutAfter = true,
                   .message = "the file ends inside the deadCount"},
        DamageCase{.what = "negativeLength",
                   .offset = 29,
                   .replacement = Int32Bytes(0xFFFFFFFF),
                   .message = "the Behandelnder of patient 2 has a negative length"},
        DamageCase{.what = "hugeLength",
                   .offset = 29,
                   .replacement = Int32Bytes(0x7FFFFFFF),
                   .message = "the Behandelnder of patient 2 is longer than the rest of the file"},
        DamageCase{.what = "flagTwo",
                   .offset = 40,
                   .replacement = "\x02",
                   .message = "the Anbehandelt byte of patient 2 is 2, not 0 or 1"},
        DamageCase{.what = "flag255",
                   .offset = 40,
                   .replacement = "\xFF",
                   .message = "the Anbehandelt byte of patient 2 is 255, not 0 or 1"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pocken
