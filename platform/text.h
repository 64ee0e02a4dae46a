#pragma once

// The platform's text services that need no window system: text-to-integer conversion, the
// error report's full stop and the Windows-1252 code page. Plain C++, so they can be tested
// and built without Qt.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pocken::platform {

// A text that is not a whole number. The message is UTF-8:
// "'<text>' is not a valid integer value".
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's conversion of a UTF-8 text to a signed 32-bit integer:
//   - leading blanks (spaces only) are skipped;
//   - then an optional "+" or "-";
//   - then either decimal digits whose value lies within the signed 32-bit range
//     (-2147483648 to 2147483647; leading zeros are allowed),
//   - or a hexadecimal number introduced by "$", "x", "X", "0x" or "0X": digits 0-9, a-f,
//     A-F whose value fits in eight hexadecimal digits (0 to FFFFFFFF, leading zeros
//     allowed). The eight digits are a 32-bit pattern read in two's complement, so
//     "$FFFFFFFF" is -1 and "$80000000" is -2147483648; a "-" negates that 32-bit value
//     ("-$10" is -16, "-$80000000" is -2147483648, "-$FFFFFFFF" is 1).
// Anything else throws EConvertError: the empty text, blanks alone, a sign or a prefix
// without digits, a blank after the sign, any trailing character (a trailing blank too),
// a value out of range.
std::int32_t StrToInt(std::string_view text);

// Plain decimal, with a minus sign for negative values and no grouping.
std::string IntToStr(std::int32_t value);

// The default error report's rule: a full stop is appended when the message's last
// character sorts after "." in character order (letters and digits do); not when it ends
// with "." or with a character that sorts before it (blank, "!", ",", "-", ...), and not to
// an empty message. A UTF-8 message whose last character is not ASCII ends in a byte of
// 0x80 or above and so gets the full stop, as that character's code does sort after ".".
std::string AppendFullStop(std::string_view message);

// Windows-1252. Every byte stands for one Unicode character: 0x00-0x7F and 0xA0-0xFF for
// the code point of the same number, 0x80-0x9F for the code page's own characters ("€" for
// 0x80 and so on). The five bytes the code page leaves undefined, 0x81, 0x8D, 0x8F, 0x90
// and 0x9D, stand for the control characters U+0081, U+008D, U+008F, U+0090 and U+009D,
// so that any byte string survives a trip to Unicode and back unchanged.
char32_t Windows1252ToUnicode(unsigned char byte);

// The byte that stands for the character, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToWindows1252(char32_t character);

// Stands in for a character the code page cannot hold.
inline constexpr char kUnrepresentable = '?';

}  // namespace pocken::platform
