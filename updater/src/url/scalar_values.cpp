/*
 * Passes valid UTF-8 through without a copy and repairs the rest into `storage`.
 */
#include "url/scalar_values.hpp"

#include "core/escape.hpp"

namespace vanto::url {

std::string_view scalar_values(std::string_view bytes, std::string& storage) {
  if (is_utf8(bytes)) return bytes;
  storage = lossy_utf8(bytes);
  return storage;
}

}  // namespace vanto::url
