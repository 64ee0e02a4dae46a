// The text layer: text to integer, integer to text, the error report's full stop, and the
// Windows-1252 table.

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/full_stop_cases.h"
#include "text/full_stop.h"
#include "text/integer_text.h"
#include "text/windows1252.h"

namespace pocken::text {
namespace {

using pocken::test_support::FullStopCase;
using pocken::test_support::kFullStopCases;

struct Accepted {
  const char* name;
  const char* text;
  std::int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

constexpr Accepted kDecimal[] = {
    {"Zero", "0", 0},
    {"OneDigit", "7", 7},
    {"MinusZero", "-0", 0},
    {"PlusZero", "+0", 0},
    {"TwoDigits", "42", 42},
    {"Plus", "+42", 42},
    {"Minus", "-40", -40},
    {"LeadingZeros", "007", 7},
    {"MinusAndManyLeadingZeros", "-0000000000000000012", -12},
    {"LeadingBlanks", "   5", 5},
    {"BlankBeforeMinus", " -5", -5},
    {"BlanksBeforePlus", "  +5", 5},
    {"Largest", "2147483647", 2147483647},
    {"Lowest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"LargestAfterLeadingZeros", "00002147483647", 2147483647},
};

INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntAccepts, ::testing::ValuesIn(kDecimal),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr Accepted kHexadecimal[] = {
    {"Dollar", "$10", 16},
    {"SmallX", "x10", 16},
    {"CapitalX", "X10", 16},
    {"ZeroSmallX", "0x10", 16},
    {"ZeroCapitalX", "0X10", 16},
    {"SmallDigits", "$ff", 255},
    {"CapitalDigits", "$FF", 255},
    {"MixedCaseDigits", "$aBc", 0xABC},
    {"DollarZero", "$0", 0},
    {"LeadingBlanks", "  $1F", 31},
    {"Largest", "$7FFFFFFF", 2147483647},
    // Eight digits are a 32-bit pattern in two's complement.
    {"EightDigitsForTheLowest", "$80000000", std::numeric_limits<std::int32_t>::min()},
    {"EightDigitsForMinusOne", "$FFFFFFFF", -1},
    {"EightDigitsForMinusTwo", "0xFFFFFFFE", -2},
    // Leading zeros do not count against the eight digits.
    {"NineDigitsWithALeadingZero", "$000000001", 1},
    {"SixteenDigitsEightLeadingZeros", "0x00000000FFFFFFFF", -1},
    // A sign before the prefix; "-" negates the 32-bit value.
    {"MinusDollar", "-$10", -16},
    {"PlusDollar", "+$10", 16},
    {"MinusZeroX", "-0x10", -16},
    {"MinusSmallX", "-x1", -1},
    {"MinusTheLargestAfterABlank", " -X7fffffff", -2147483647},
    {"MinusTheLowest", "-$80000000", std::numeric_limits<std::int32_t>::min()},
    {"MinusOfMinusOne", "-$FFFFFFFF", 1},
};

INSTANTIATE_TEST_SUITE_P(Hexadecimal, StrToIntAccepts, ::testing::ValuesIn(kHexadecimal),
                         [](const auto& info) { return std::string(info.param.name); });

struct Rejected {
  const char* name;
  const char* text;
};

class StrToIntRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(StrToIntRejects, WithTheConversionError) {
  const std::string text = GetParam().text;
  try {
    ParseInteger(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
  }
}

constexpr Rejected kNotWholeNumbers[] = {
    {"Empty", ""},
    {"Blank", " "},
    {"Blanks", "   "},
    {"PlusAlone", "+"},
    {"MinusAlone", "-"},
    {"TwoMinuses", "--5"},
    {"PlusMinus", "+-5"},
    {"BlankAfterMinus", "- 5"},
    {"TrailingBlank", "5 "},
    {"TrailingTab", "5\t"},
    {"LeadingTab", "\t5"},
    {"BlanksAround", " 5 "},
    {"OneAndATrailingBlank", "1 "},
    {"DecimalPoint", "1.0"},
    {"DecimalComma", "1,5"},
    {"Exponent", "1e3"},
    {"Letters", "abc"},
    {"TrailingLetters", "12abc"},
    {"Utf8Word", "f\xC3\xBCnf"},
    {"FullwidthDigit", "\xEF\xBC\x95"},
    {"OnePastTheLargest", "2147483648"},
    {"OneBelowTheLowest", "-2147483649"},
    {"TwentyDigits", "99999999999999999999"},
    {"ZeroSmallXAlone", "0x"},
    {"ZeroCapitalXAlone", "0X"},
    {"DollarAlone", "$"},
    {"SmallXAlone", "x"},
    {"CapitalXAlone", "X"},
    {"MinusDollarAlone", "-$"},
    {"PlusZeroXAlone", "+0x"},
    {"NotAHexDigit", "$G"},
    {"HexAndATrailingBlank", "$1 "},
    {"TrailingNonHexDigit", "0x1g"},
    {"NineSignificantHexDigits", "$100000000"},
    {"MinusNineSignificantHexDigits", "-$100000000"},
    {"ZeroXNineSignificantDigits", "0x123456789"},
    {"TwoZerosBeforeX", "00x5"},
    {"MinusAfterDollar", "$-5"},
    {"PlusAfterDollar", "$+5"},
    {"BlankInsideZeroX", "0 x5"},
    {"BlankAfterDollar", "$ 5"},
    {"TrailingMinus", "5-"},
};

INSTANTIATE_TEST_SUITE_P(NotWholeNumbers, StrToIntRejects, ::testing::ValuesIn(kNotWholeNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseInteger, ConversionErrorIsARuntimeError) {
  EXPECT_THROW(ParseInteger("nope"), std::runtime_error);
}

TEST(ParseInteger, ErrorNamesTheTextVerbatimWithItsBlanks) {
  try {
    ParseInteger("  12 ");
    FAIL();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "'  12 ' is not a valid integer value");
  }
}

TEST(IntegerText, PlainDecimal) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(137), "137");
  EXPECT_EQ(IntegerText(-30), "-30");
  EXPECT_EQ(IntegerText(2147483647), "2147483647");
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(IntegerText, RoundTripsThroughStrToInt) {
  for (const std::int32_t value : {0, 1, -1, 12345, -98765, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(ParseInteger(IntegerText(value)), value);
  }
}

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AppendsOnlyAfterCharactersSortingAfterTheFullStop) {
  EXPECT_EQ(AppendFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, FullStopRule, ::testing::ValuesIn(kFullStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST(Windows1252, TextAsUtf8) {
  EXPECT_EQ(Utf8FromWindows1252(std::string("a\0\xE4\x80\x9D\xFF", 6)),
            std::string("a") + '\0' + "\u00E4\u20AC\u009D\u00FF");
  EXPECT_EQ(Utf8FromWindows1252(""), "");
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
}  // namespace pocken::text
