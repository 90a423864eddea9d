#include "base64/decode.hpp"

#include <array>
#include <cstdint>

namespace vanto::base64 {
namespace {

constexpr std::uint8_t INVALID = 0xff;

constexpr std::array<std::uint8_t, 256> make_values() {
  std::array<std::uint8_t, 256> values{};
  values.fill(INVALID);
  constexpr std::string_view ALPHABET =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < ALPHABET.size(); ++i)
    values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
  return values;
}

// The six-bit value of each symbol; INVALID for every other byte, "=" included.
constexpr std::array<std::uint8_t, 256> VALUES = make_values();

std::uint8_t byte_at(std::string_view text, std::size_t offset) {
  return static_cast<std::uint8_t>(text[offset]);
}

std::uint8_t value_at(std::string_view text, std::size_t offset) {
  return VALUES[byte_at(text, offset)];
}

DecodeError first_invalid_byte(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t offset = begin;
  while (offset + 1 < end && value_at(text, offset) != INVALID) ++offset;
  return DecodeError::invalid_byte(offset, byte_at(text, offset));
}

}  // namespace

// One rule is checked at a time, in this order; the first that fails is reported:
//  1. A length of 4n + 1 leaves a single symbol over: InvalidByte for the last byte when it is
//     neither a symbol nor "=" (so "AAAA\n" names byte 10 at offset 4), else InvalidLength.
//  2. Only the closing run of "=" is padding. The first byte, left to right, before that run
//     that is not a symbol is InvalidByte, so an "=" inside the data shows as 61 at its offset
//     ("QQ==QQ==" names offset 2, "QQ=A" offset 2, "QQ=*" offset 2, "*Q==" offset 0).
//  3. Padding stands only at positions 2 and 3 of the last group: a run that begins at
//     position 0 or 1 ("====", "Q==="), or that runs past the group ("QQ===="), is InvalidByte
//     61 at its first "=" that stands where no padding may.
//  4. A length that is not a multiple of four means the padding does not complete the last
//     group ("QQ", "QQ=", "QQQ"): InvalidPadding.
//  5. Data-less low bits of the last symbol that are not zero ("QR==", "QUJ="):
//     InvalidLastSymbol.
Result<std::string, DecodeError> decode(std::string_view text) {
  const std::size_t length = text.size();
  if (length % 4 == 1) {
    const std::uint8_t last = byte_at(text, length - 1);
    if (VALUES[last] == INVALID && last != '=')
      return Err(DecodeError::invalid_byte(length - 1, last));
    return Err(DecodeError::invalid_length(length));
  }

  std::size_t data_end = length;
  while (data_end > 0 && text[data_end - 1] == '=') --data_end;
  const std::size_t padding = length - data_end;
  const std::size_t tail = data_end % 4;
  const std::size_t tail_begin = data_end - tail;

  std::string out(tail_begin / 4 * 3, '\0');
  out.reserve(out.size() + 2);
  char* write = out.data();
  for (std::size_t i = 0; i < tail_begin; i += 4) {
    const std::uint8_t a = value_at(text, i), b = value_at(text, i + 1), c = value_at(text, i + 2),
                       d = value_at(text, i + 3);
    // Symbols are below 64; INVALID has the top bit set.
    if (((a | b | c | d) & 0xc0) != 0) return Err(first_invalid_byte(text, i, i + 4));
    const std::uint32_t group = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) |
                                (std::uint32_t{c} << 6) | std::uint32_t{d};
    *write++ = static_cast<char>(group >> 16);
    *write++ = static_cast<char>(group >> 8);
    *write++ = static_cast<char>(group);
  }
  std::uint32_t group = 0;
  for (std::size_t i = tail_begin; i < data_end; ++i) {
    const std::uint8_t value = value_at(text, i);
    if (value == INVALID) return Err(DecodeError::invalid_byte(i, byte_at(text, i)));
    group = (group << 6) | value;
  }

  if (padding > 0) {
    if (tail < 2) return Err(DecodeError::invalid_byte(data_end, '='));
    if (tail + padding > 4) return Err(DecodeError::invalid_byte(tail_begin + 4, '='));
  }
  if (length % 4 != 0) return Err(DecodeError::invalid_padding());

  // Two symbols carry one byte and four spare bits; three carry two bytes and two spare bits.
  if (tail == 2) {
    if ((group & 0x0f) != 0)
      return Err(DecodeError::invalid_last_symbol(data_end - 1, byte_at(text, data_end - 1)));
    out += static_cast<char>(group >> 4);
  } else if (tail == 3) {
    if ((group & 0x03) != 0)
      return Err(DecodeError::invalid_last_symbol(data_end - 1, byte_at(text, data_end - 1)));
    out += static_cast<char>(group >> 10);
    out += static_cast<char>(group >> 2);
  }
  return out;
}

}  // namespace vanto::base64
