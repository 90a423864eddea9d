/*
 * Encoding appends to the caller's string and decoding builds a new one; both work on single bytes
 * and never fail.
 */
#include "url/percent_encode.hpp"

namespace vanto::url {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void percent_encode(std::string_view bytes, const AsciiSet& set, std::string& out) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::size_t run = 0;  // start of the bytes not yet appended, copied in one go
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!set.contains(bytes[i])) continue;
    out.append(bytes, run, i - run);
    // As unsigned, 0xE9 gives indexes 14 and 9, so "%E9"; a negative char would index outside HEX.
    auto b = static_cast<unsigned char>(bytes[i]);
    out += '%';
    out += HEX[b >> 4];
    out += HEX[b & 0xF];
    run = i + 1;
  }
  out.append(bytes, run);
}

std::string percent_decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int high = -1, low = -1;
    // Two bytes must follow: "%41" passes with 0 + 2 < 3, while "%4" is copied as it stands.
    if (bytes[i] == '%' && i + 2 < bytes.size()) {
      high = hex_value(bytes[i + 1]);
      low = hex_value(bytes[i + 2]);
    }
    if (high >= 0 && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace vanto::url
