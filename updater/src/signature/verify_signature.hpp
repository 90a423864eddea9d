#pragma once

// The check that a package is the one its maker signed.

#include <string_view>

#include "core/result.hpp"
#include "error/error.hpp"

namespace vanto_updater {

// Succeeds when `signature` (the base64 text of a minisign signature file) verifies `data`
// under `public_key` (the base64 text of a minisign public-key file), legacy or pre-hashed.
// Fails with Base64 or SignatureUtf8 for a text that does not decode, Minisign otherwise.
vanto::Result<void, Error> verify_signature(std::string_view data, std::string_view signature,
                                            std::string_view public_key);

}  // namespace vanto_updater
