#include "platform/text.h"

#include <array>
#include <cstdint>

namespace pocken::platform {
namespace {

[[noreturn]] void NotAnInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

int DecimalDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::uint64_t kLargestHex = 0xFFFFFFFFu;
constexpr std::uint64_t kLargestPositive = 2147483647u;
constexpr std::uint64_t kLargestNegative = 2147483648u;

// The code page's characters for the bytes 0x80 to 0x9F; the five undefined bytes keep
// the control character of their own number.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  const std::size_t end = text.size();
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;

  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == end) NotAnInteger(text);

  std::uint64_t value = 0;
  if (hex) {
    for (; i < end; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) NotAnInteger(text);
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > kLargestHex) NotAnInteger(text);
    }
    // The digits are a 32-bit pattern; a minus sign negates it in 32-bit arithmetic.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  const std::uint64_t largest = negative ? kLargestNegative : kLargestPositive;
  for (; i < end; ++i) {
    const int digit = DecimalDigit(text[i]);
    if (digit < 0) NotAnInteger(text);
    value = value * 10 + static_cast<std::uint64_t>(digit);
    if (value > largest) NotAnInteger(text);
  }
  const std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::string IntToStr(std::int32_t value) {
  return std::to_string(value);
}

std::string AppendFullStop(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() &&
      static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
    shown += '.';
  }
  return shown;
}

char32_t Windows1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> UnicodeToWindows1252(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<unsigned char>(character);
  }
  for (std::size_t k = 0; k < kHighControls.size(); ++k) {
    if (kHighControls[k] == character) return static_cast<unsigned char>(0x80 + k);
  }
  return std::nullopt;
}

}  // namespace pocken::platform
