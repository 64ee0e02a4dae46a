#pragma once

// Whole numbers as text: what a user types into an amount dialog, and what the window shows.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pocken::text {

// A text that is not a whole number. The message is UTF-8:
// "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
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
// Anything else throws ConversionError: the empty text, blanks alone, a sign or a prefix
// without digits, a blank after the sign, any trailing character (a trailing blank too),
// a value out of range.
std::int32_t ParseInteger(std::string_view text);

// Plain decimal, with a minus sign for negative values and no grouping.
std::string IntegerText(std::int32_t value);

}  // namespace pocken::text
