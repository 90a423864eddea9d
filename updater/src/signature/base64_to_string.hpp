#pragma once

// The text that a base64 text encodes, as the public key and the signature are given.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "error/error.hpp"

namespace vanto_updater {

// Decodes strict base64 (RFC 4648, standard alphabet, padding). Fails with Base64 when the text
// is not valid base64, or SignatureUtf8 carrying `text` when the bytes are not UTF-8.
vanto::Result<std::string, Error> base64_to_string(std::string_view text);

}  // namespace vanto_updater
