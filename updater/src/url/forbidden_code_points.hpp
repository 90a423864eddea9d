#pragma once

// The code points that hosts and domains may not hold. Both sets are ASCII, so a byte test
// serves for UTF-8 text.

namespace vanto::url {

// A forbidden host code point: NUL, tab, LF, CR, space and # / : < > ? @ [ \ ] ^ |.
constexpr bool is_forbidden_host_byte(char c) {
  switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// A forbidden domain code point: a forbidden host code point, a C0 control, % or DEL.
constexpr bool is_forbidden_domain_byte(char c) {
  auto b = static_cast<unsigned char>(c);
  return is_forbidden_host_byte(c) || b <= 0x1F || c == '%' || b == 0x7F;
}

}  // namespace vanto::url
