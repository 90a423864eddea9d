/*
 * Turns a numeric header field or the text of a pax number into a 64-bit value, or nullopt. The
 * top bit of a field's first byte picks base-256 over octal, and each parser tests for overflow
 * before it shifts or multiplies.
 */
#include "tar/numbers.hpp"

#include <limits>

namespace vanto::tar {
namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

bool is_padding(char c) { return c == ' ' || c == '\0'; }

std::optional<std::uint64_t> parse_base256(std::string_view field) {
  auto first = static_cast<std::uint8_t>(field.front());
  if (first & 0x40) return std::nullopt;  // negative: two's complement with the sign bit set
  std::uint64_t value = first & 0x3f;
  for (char c : field.substr(1)) {
    // Above MAX >> 8 the top byte is in use and the shift would drop it; leading zero bytes pass.
    if (value > (MAX >> 8)) return std::nullopt;
    value = (value << 8) | static_cast<std::uint8_t>(c);
  }
  return value;
}

std::optional<std::uint64_t> parse_octal(std::string_view field) {
  std::size_t at = field.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '7'; ++at, ++digits) {
    if (value > (MAX >> 3)) return std::nullopt;
    value = (value << 3) | static_cast<std::uint64_t>(field[at] - '0');
  }
  if (digits == 0) return std::nullopt;
  // In "64 4" the space stops the digits, and the 4 behind it is refused here.
  for (; at < field.size(); ++at) {
    if (!is_padding(field[at])) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::uint64_t> parse_number(std::string_view field) {
  if (field.empty()) return std::nullopt;
  if (static_cast<std::uint8_t>(field.front()) & 0x80) return parse_base256(field);
  return parse_octal(field);
}

std::optional<std::uint64_t> parse_decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // MAX ends in 5, so a value of MAX / 10 still takes a 5, while for a 6 the quotient is one
    // lower and the text is refused.
    if (value > (MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace vanto::tar
