#pragma once

// Percent-encoding with a set of bytes to encode, and the sets the URL parser uses. Text is
// encoded byte by byte, so a code point beyond ASCII becomes its UTF-8 bytes, each encoded;
// every set here holds all bytes from 0x80 up.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::url {

// A set of the 256 byte values, built at compile time: `C0_CONTROL_SET.add('+')`.
class AsciiSet {
 public:
  constexpr AsciiSet() = default;

  // This set with `byte` added.
  constexpr AsciiSet add(char byte) const {
    AsciiSet out = *this;
    auto b = static_cast<unsigned char>(byte);
    out.bits_[b / 64] |= std::uint64_t{1} << (b % 64);
    return out;
  }
  // This set with every byte from `first` to `last` (both included) added.
  constexpr AsciiSet add_range(unsigned char first, unsigned char last) const {
    AsciiSet out = *this;
    for (unsigned b = first; b <= last; ++b) out = out.add(static_cast<char>(b));
    return out;
  }
  // Whether `byte` is in the set.
  constexpr bool contains(char byte) const {
    auto b = static_cast<unsigned char>(byte);
    return (bits_[b / 64] >> (b % 64)) & 1;
  }

  friend constexpr bool operator==(const AsciiSet&, const AsciiSet&) = default;

 private:
  std::array<std::uint64_t, 4> bits_{};
};

// The control characters 0x00 to 0x1F, 0x7F, and every byte from 0x80.
inline constexpr AsciiSet C0_CONTROL_SET = AsciiSet().add_range(0x00, 0x1F).add_range(0x7F, 0xFF);
// For fragments: the C0 control set, space, " < > and `.
inline constexpr AsciiSet FRAGMENT_SET =
    C0_CONTROL_SET.add(' ').add('"').add('<').add('>').add('`');
// For the query of a URL that is not special: the C0 control set, space, " # < and >.
inline constexpr AsciiSet QUERY_SET = C0_CONTROL_SET.add(' ').add('"').add('#').add('<').add('>');
// For the query of a special URL: the query set and '.
inline constexpr AsciiSet SPECIAL_QUERY_SET = QUERY_SET.add('\'');
// For path segments: the query set, ? ^ ` { and }.
inline constexpr AsciiSet PATH_SET = QUERY_SET.add('?').add('^').add('`').add('{').add('}');
// For usernames and passwords: the path set, / : ; = @ [ \ ] and |.
inline constexpr AsciiSet USERINFO_SET =
    PATH_SET.add('/').add(':').add(';').add('=').add('@').add_range('[', ']').add('|');
// For a component embedded in a URL: the userinfo set, $ % & + and ,.
inline constexpr AsciiSet COMPONENT_SET = USERINFO_SET.add_range('$', '&').add('+').add(',');
// For application/x-www-form-urlencoded: all but ASCII alphanumerics, * - . and _.
inline constexpr AsciiSet FORM_URLENCODED_SET =
    COMPONENT_SET.add('!').add_range('\'', ')').add('~');

// Appends `bytes` to `out`, each byte in `set` written as "%" and two upper-case hex digits.
void percent_encode(std::string_view bytes, const AsciiSet& set, std::string& out);

// `bytes` with every "%" followed by two hex digits replaced by the byte they stand for; any
// other "%" stays as it is.
std::string percent_decode(std::string_view bytes);

}  // namespace vanto::url
