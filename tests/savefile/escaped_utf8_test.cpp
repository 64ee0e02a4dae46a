// Bytes shown as text: UTF-8 as it is, every byte of what is not UTF-8 as "\xHH".

#include <string>

#include <gtest/gtest.h>

#include "savefile/escaped_utf8.h"

namespace pocken {
namespace {

struct Escaping {
  const char* name;
  const char* bytes;
  const char* shown;
};

class EscapedUtf8Shows : public ::testing::TestWithParam<Escaping> {};

TEST_P(EscapedUtf8Shows, UnicodeAsItIsAndOtherBytesEscaped) {
  EXPECT_EQ(EscapedUtf8(GetParam().bytes), GetParam().shown);
}

constexpr Escaping kCases[] = {
    {"Empty", "", ""},
    {"Ascii", "/tmp/a b/Test.sav", "/tmp/a b/Test.sav"},
    {"AsciiBackslash", "C:\\Spiele\\Test.sav", "C:\\Spiele\\Test.sav"},
    {"TwoBytes", "Tr\xC3\xA4nke", "Tr\xC3\xA4nke"},                // "Tränke"
    {"ThreeBytes", "\xE5\x90\x8D", "\xE5\x90\x8D"},                // "名"
    {"FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},         // U+1F600
    {"LastBeforeTheSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},   // U+D7FF
    {"FirstAfterTheSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},   // U+E000
    {"LargestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
    {"ByteFFBeforeAscii", "\xFFnot", "\\xFFnot"},
    {"LatinOneName", "Tr\xE4nke", "Tr\\xE4nke"},
    {"LoneContinuationByte", "a\x80z", "a\\x80z"},
    {"TwoContinuationBytes", "\xBF\x80", "\\xBF\\x80"},
    {"TruncatedAtTheEnd", "x\xE2\x82", "x\\xE2\\x82"},
    {"TruncatedBeforeAscii", "\xF0\x9F\x98z", "\\xF0\\x9F\\x98z"},
    {"TruncatedBeforeALeadByte", "\xE2\xC3\xA4", "\\xE2\xC3\xA4"},
    {"OverlongTwoBytes", "\xC0\xAF", "\\xC0\\xAF"},  // "/"
    {"OverlongTwoBytesC1", "\xC1\xBF", "\\xC1\\xBF"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},
    {"FirstSurrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},                    // U+D800
    {"LastSurrogate", "\xED\xBF\xBF", "\\xED\\xBF\\xBF"},                     // U+DFFF
    {"PastTheLargestCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // U+110000
    {"LeadByteF5", "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
    {"LeadByteF8", "\xF8\x88\x80\x80\x80", "\\xF8\\x88\\x80\\x80\\x80"},
    {"ByteFE", "\xFE", "\\xFE"},
    {"ValidAfterInvalid", "\xFF\xC3\xA4\xFF", "\\xFF\xC3\xA4\\xFF"},
};

INSTANTIATE_TEST_SUITE_P(Table, EscapedUtf8Shows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
