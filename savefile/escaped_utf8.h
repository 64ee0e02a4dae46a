#pragma once

// Bytes of the system (a file's path) made into text that can be shown.

#include <string>
#include <string_view>

namespace pocken {

// The bytes as they are where they are UTF-8, and each byte of a sequence that is not as
// "\xFF" (capital hex digits). UTF-8 is what RFC 3629 allows: no overlong forms, no
// surrogates (U+D800 to U+DFFF), nothing past U+10FFFF. A name that the system keeps in
// bytes of another encoding, or a broken one, so still names its folder to the user where
// a UTF-8 decoder would show replacement characters.
std::string EscapedUtf8(std::string_view bytes);

}  // namespace pocken
