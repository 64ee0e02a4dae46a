#pragma once

#include <string>
#include <string_view>

namespace pocken::text {

// The default error report's rule: a full stop is appended when the message's last
// character sorts after "." in character order (letters and digits do); not when it ends
// with "." or with a character that sorts before it (blank, "!", ",", "-", ...), and not to
// an empty message. A UTF-8 message whose last character is not ASCII ends in a byte of
// 0x80 or above and so gets the full stop, as that character's code does sort after ".".
std::string AppendFullStop(std::string_view message);

}  // namespace pocken::text
