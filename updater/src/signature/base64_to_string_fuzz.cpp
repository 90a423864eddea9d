// Fuzz entry for base64_to_string: a text it accepts is canonical base64 of UTF-8 text, and a
// text it refuses fails as Base64, or as SignatureUtf8 carrying the whole input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base64/encode.hpp"
#include "core/escape.hpp"
#include "signature/base64_to_string.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vanto_updater::Error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = vanto_updater::base64_to_string(text);
  if (decoded) {
    if (!vanto::is_utf8(*decoded) || vanto::base64::encode(*decoded) != text) std::abort();
    return 0;
  }
  const Error& error = decoded.error();
  if (error.kind() == Error::Kind::SignatureUtf8) {
    if (*error.text() != text) std::abort();
  } else if (error.kind() != Error::Kind::Base64) {
    std::abort();
  }
  return 0;
}
