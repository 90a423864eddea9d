#include "url/scalar_values.hpp"

#include "core/escape.hpp"

namespace vanto::url {
namespace {

bool is_utf8(std::string_view bytes) {
  constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    std::size_t taken = decode_utf8(bytes.substr(i), c);
    if (c == U'\uFFFD' && bytes.substr(i, taken) != REPLACEMENT) return false;
    i += taken;
  }
  return true;
}

}  // namespace

std::string_view scalar_values(std::string_view bytes, std::string& storage) {
  if (is_utf8(bytes)) return bytes;
  storage = lossy_utf8(bytes);
  return storage;
}

}  // namespace vanto::url
