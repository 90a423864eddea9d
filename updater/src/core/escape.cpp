/*
 * Turns bytes into code points and back, and builds quoted text on top of that. decode_utf8 takes
 * one code point at a time from the front, and the loops cut off as many bytes as it reports. It
 * takes at least one byte from non-empty input, so the loops end even on malformed text. Callers
 * must check for emptiness first.
 */
#include "core/escape.hpp"

#include <cstdio>

namespace vanto {
namespace {

enum class Quote { Double, Single };

// Only the quote mark that delimits the text is escaped; the other is written as it is.
void append_escaped(std::string& out, char32_t c, Quote quote) {
  switch (c) {
    case U'\0':
      out += "\\0";
      return;
    case U'\t':
      out += "\\t";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\\':
      out += "\\\\";
      return;
    case U'"':
      out += quote == Quote::Double ? "\\\"" : "\"";
      return;
    case U'\'':
      out += quote == Quote::Single ? "\\'" : "'";
      return;
    default:
      break;
  }
  bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  if (control) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
    out += buffer;
    return;
  }
  append_utf8(out, c);
}

}  // namespace

std::size_t decode_utf8(std::string_view bytes, char32_t& c) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(0);
  // Set in advance so that every early return below reports an invalid sequence.
  c = U'\uFFFD';
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t length;
  char32_t value;
  // Some lead bytes narrow this range: E0 and F0 to shut out overlong forms, ED to shut out
  // surrogates, F4 to stay within 10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray continuation byte, C0, C1 or anything above F4 cannot start a sequence.
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return i;
    unsigned char next = byte(i);
    // The offending byte is not counted, so it is decoded afresh as a possible start of the next
    // sequence.
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return i;
    // For E2 98 95 the value goes from 2 to 98 to 2615 in hex, six bits a step.
    value = (value << 6) | (next & 0x3F);
  }
  c = value;
  return length;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c;
    std::size_t taken = decode_utf8(bytes, c);
    append_utf8(out, c);
    bytes.remove_prefix(taken);
  }
  return out;
}

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    char32_t c;
    std::size_t taken = decode_utf8(bytes, c);
    // U+FFFD also arises from its own valid encoding, so the bytes taken decide which case it is.
    if (c == U'\uFFFD' && bytes.substr(0, taken) != "\xEF\xBF\xBD") return false;
    bytes.remove_prefix(taken);
  }
  return true;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    char32_t c;
    // The decoding runs before the prefix is removed, so c is set from the current front.
    text.remove_prefix(decode_utf8(text, c));
    append_escaped(out, c, Quote::Double);
  }
  return out + "\"";
}

std::string quote_char(char32_t c) {
  std::string out = "'";
  append_escaped(out, c, Quote::Single);
  return out + "'";
}

}  // namespace vanto
