#pragma once

// The code page of the model's texts and of the save file.

#include <optional>
#include <string>
#include <string_view>

namespace pocken::text {

// Windows-1252. Every byte stands for one Unicode character: 0x00-0x7F and 0xA0-0xFF for
// the code point of the same number, 0x80-0x9F for the code page's own characters ("€" for
// 0x80 and so on). The five bytes the code page leaves undefined, 0x81, 0x8D, 0x8F, 0x90
// and 0x9D, stand for the control characters U+0081, U+008D, U+008F, U+0090 and U+009D,
// so that any byte string survives a trip to Unicode and back unchanged.
char32_t Windows1252ToUnicode(unsigned char byte);

// The byte that stands for the character, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToWindows1252(char32_t character);

// The text as UTF-8, each byte as its character.
std::string Utf8FromWindows1252(std::string_view text);

// Stands in for a character the code page cannot hold.
inline constexpr char kUnrepresentable = '?';

}  // namespace pocken::text
