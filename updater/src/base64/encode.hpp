#pragma once

// Base64 encoding: RFC 4648 section 4, standard alphabet, with padding.

#include <string>
#include <string_view>

namespace vanto::base64 {

// The canonical base64 text of `bytes`; `decode` turns it back into `bytes`.
std::string encode(std::string_view bytes);

}  // namespace vanto::base64
