/*
 * Encodes bytes as padded base64 text through libsodium.
 */
#include "base64/encode.hpp"

#include <sodium.h>

namespace vanto::base64 {

std::string encode(std::string_view bytes) {
  const std::size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');  // the size counts the final NUL
  sodium_bin2base64(text.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // Drops that NUL: three bytes give size 5 and four symbols, no bytes give size 1 and an empty
  // text.
  text.pop_back();
  return text;
}

}  // namespace vanto::base64
