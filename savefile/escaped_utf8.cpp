#include "savefile/escaped_utf8.h"

#include <cstddef>

namespace pocken {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The length of the UTF-8 sequence at the start of bytes, or 0 when none starts there. The
// second byte's range is the lead byte's (RFC 3629, section 4), which rules out overlong
// forms, surrogates and code points past U+10FFFF; the bytes after it are 80 to BF.
std::size_t SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead <= 0x7F) return 1;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || !InRange(static_cast<unsigned char>(bytes[1]), low, high)) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!InRange(static_cast<unsigned char>(bytes[k]), 0x80, 0xBF)) return 0;
  }
  return length;
}

void AppendEscaped(std::string& text, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  text += "\\x";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

}  // namespace

std::string EscapedUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = SequenceLength(bytes);
    if (length == 0) {
      // Only this byte: the next one may start a sequence of its own.
      AppendEscaped(text, static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
    } else {
      text.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return text;
}

}  // namespace pocken
