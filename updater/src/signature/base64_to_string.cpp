/*
 * Decodes base64 text and then checks the bytes for UTF-8, so a string is returned only when both
 * steps succeed.
 */
#include "signature/base64_to_string.hpp"

#include "base64/decode.hpp"
#include "core/escape.hpp"

namespace vanto_updater {

vanto::Result<std::string, Error> base64_to_string(std::string_view text) {
  auto decoded = vanto::base64::decode(text);
  if (!decoded) return vanto::Err(Error(std::move(decoded).error()));
  if (!vanto::is_utf8(*decoded)) return vanto::Err(Error::signature_utf8(std::string(text)));
  return std::move(*decoded);
}

}  // namespace vanto_updater
