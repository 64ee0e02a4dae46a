// The platform layer's plain C++ part: text to integer, integer to text, the error
// report's full stop, and the Windows-1252 table.

#include "platform/text.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace pocken::platform {
namespace {

struct Accepted {
  const char* text;
  std::int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
  EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntAccepts,
    ::testing::Values(Accepted{"0", 0}, Accepted{"7", 7}, Accepted{"-0", 0}, Accepted{"+0", 0},
                      Accepted{"42", 42}, Accepted{"+42", 42}, Accepted{"-40", -40},
                      Accepted{"007", 7}, Accepted{"-0000000000000000012", -12},
                      Accepted{"   5", 5}, Accepted{" -5", -5}, Accepted{"  +5", 5},
                      Accepted{"2147483647", 2147483647},
                      Accepted{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      Accepted{"00002147483647", 2147483647}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntAccepts,
    ::testing::Values(Accepted{"$10", 16}, Accepted{"x10", 16}, Accepted{"X10", 16},
                      Accepted{"0x10", 16}, Accepted{"0X10", 16}, Accepted{"$ff", 255},
                      Accepted{"$FF", 255}, Accepted{"$aBc", 0xABC}, Accepted{"$0", 0},
                      Accepted{"  $1F", 31}, Accepted{"$7FFFFFFF", 2147483647},
                      // Eight digits are a 32-bit pattern in two's complement.
                      Accepted{"$80000000", std::numeric_limits<std::int32_t>::min()},
                      Accepted{"$FFFFFFFF", -1}, Accepted{"0xFFFFFFFE", -2},
                      // Leading zeros do not count against the eight digits.
                      Accepted{"$000000001", 1}, Accepted{"0x00000000FFFFFFFF", -1},
                      // A sign before the prefix; "-" negates the 32-bit value.
                      Accepted{"-$10", -16}, Accepted{"+$10", 16}, Accepted{"-0x10", -16},
                      Accepted{"-x1", -1}, Accepted{" -X7fffffff", -2147483647},
                      Accepted{"-$80000000", std::numeric_limits<std::int32_t>::min()},
                      Accepted{"-$FFFFFFFF", 1}));

class StrToIntRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, WithTheConversionError) {
  const std::string text = GetParam();
  try {
    StrToInt(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
  }
}

INSTANTIATE_TEST_SUITE_P(NotWholeNumbers, StrToIntRejects,
                         ::testing::Values("", " ", "   ", "+", "-", "--5", "+-5", "- 5", "5 ",
                                           "5\t", "\t5", " 5 ", "1 ", "1.0", "1,5", "1e3", "abc",
                                           "12abc", "f\xC3\xBCnf", "\xEF\xBC\x95", "2147483648",
                                           "-2147483649", "99999999999999999999", "0x", "0X", "$",
                                           "x", "X", "-$", "+0x", "$G", "$1 ", "0x1g", "$100000000",
                                           "-$100000000", "0x123456789", "00x5", "$-5", "$+5",
                                           "0 x5", "$ 5", "5-"));

TEST(StrToInt, ConversionErrorIsARuntimeError) {
  EXPECT_THROW(StrToInt("nope"), std::runtime_error);
}

TEST(StrToInt, ErrorNamesTheTextVerbatimWithItsBlanks) {
  try {
    StrToInt("  12 ");
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'  12 ' is not a valid integer value");
  }
}

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(137), "137");
  EXPECT_EQ(IntToStr(-30), "-30");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(IntToStr, RoundTripsThroughStrToInt) {
  for (const std::int32_t value : {0, 1, -1, 12345, -98765, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(StrToInt(IntToStr(value)), value);
  }
}

struct FullStopCase {
  const char* message;
  const char* shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AppendsOnlyAfterCharactersSortingAfterTheFullStop) {
  EXPECT_EQ(AppendFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullStopRule,
    ::testing::Values(FullStopCase{"'' is not a valid integer value",
                                   "'' is not a valid integer value."},
                      FullStopCase{"No such file or directory", "No such file or directory."},
                      FullStopCase{"Error 5", "Error 5."},           // digit
                      FullStopCase{"Ends with a.", "Ends with a."},  // already a full stop
                      FullStopCase{"Stop!", "Stop!"},                // '!' sorts before '.'
                      FullStopCase{"Blank ", "Blank "}, FullStopCase{"Comma,", "Comma,"},
                      FullStopCase{"Hyphen-", "Hyphen-"}, FullStopCase{"Quote\"", "Quote\""},
                      FullStopCase{"Paren)", "Paren)"}, FullStopCase{"Apostrophe'", "Apostrophe'"},
                      FullStopCase{"Plus+", "Plus+"}, FullStopCase{"Star*", "Star*"},
                      FullStopCase{"Line\n", "Line\n"},
                      FullStopCase{"Slash/", "Slash/."},  // '/' sorts right after '.'
                      FullStopCase{"Colon:", "Colon:."}, FullStopCase{"Question?", "Question?."},
                      FullStopCase{"Bracket]", "Bracket]."}, FullStopCase{"Tilde~", "Tilde~."},
                      FullStopCase{"Umlaut \xC3\xA4", "Umlaut \xC3\xA4."},  // UTF-8 "ä"
                      FullStopCase{"Euro \xE2\x82\xAC", "Euro \xE2\x82\xAC."}, FullStopCase{"", ""},
                      FullStopCase{".", "."}, FullStopCase{"a", "a."}));

// The code page's characters for 0x80 to 0x9F, from its published table.
constexpr char32_t kPublishedHighRow[32] = {
    U'€', U'\x81', U'‚',    U'ƒ', U'„',    U'…',    U'†', U'‡',    U'ˆ', U'‰', U'Š',
    U'‹', U'Œ',    U'\x8D', U'Ž', U'\x8F', U'\x90', U'‘', U'’',    U'“', U'”', U'•',
    U'–', U'—',    U'˜',    U'™', U'š',    U'›',    U'œ', U'\x9D', U'ž', U'Ÿ'};

TEST(Windows1252, EveryByteHasItsCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t expected =
        byte >= 0x80 && byte <= 0x9F ? kPublishedHighRow[byte - 0x80] : static_cast<char32_t>(byte);
    EXPECT_EQ(Windows1252ToUnicode(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
  }
}

TEST(Windows1252, EveryByteRoundTrips) {
  std::set<char32_t> characters;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = Windows1252ToUnicode(static_cast<unsigned char>(byte));
    characters.insert(character);
    ASSERT_EQ(UnicodeToWindows1252(character), static_cast<unsigned char>(byte)) << "byte " << byte;
  }
  EXPECT_EQ(characters.size(), 256u);
}

TEST(Windows1252, SpotChecks) {
  EXPECT_EQ(UnicodeToWindows1252(U'ä'), 0xE4);
  EXPECT_EQ(UnicodeToWindows1252(U'ß'), 0xDF);
  EXPECT_EQ(UnicodeToWindows1252(U'€'), 0x80);
  EXPECT_EQ(UnicodeToWindows1252(U'Ÿ'), 0x9F);
  EXPECT_EQ(UnicodeToWindows1252(U'ÿ'), 0xFF);
  EXPECT_EQ(UnicodeToWindows1252(U'\xA0'), 0xA0);
  EXPECT_EQ(UnicodeToWindows1252(U'\0'), 0x00);
}

TEST(Windows1252, CharactersTheCodePageCannotHold) {
  // The C1 controls whose bytes carry the code page's own characters, and everything
  // beyond Latin-1 that is not in the 0x80-0x9F row.
  for (const char32_t character :
       {U'\x80', U'\x82', U'\x9F', U'Ā', U'ő', U'名', U'\xFFFD', U'\x1F600', U'\x10FFFF'}) {
    EXPECT_EQ(UnicodeToWindows1252(character), std::nullopt)
        << std::hex << std::uint32_t(character);
  }
  EXPECT_EQ(kUnrepresentable, '?');
}

}  // namespace
}  // namespace pocken::platform
