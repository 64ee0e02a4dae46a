#include "text/integer_text.h"

#include <cstdint>

namespace pocken::text {
namespace {

[[noreturn]] void NotAnInteger(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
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

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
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

std::string IntegerText(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace pocken::text
