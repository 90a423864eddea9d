#pragma once

// Strict base64 decoding: RFC 4648 section 4, standard alphabet, canonical padding.

#include <string>
#include <string_view>

#include "base64/decode_error.hpp"
#include "core/result.hpp"

namespace vanto::base64 {

// The bytes that `text` encodes; an empty text gives an empty result. Fails unless `text` is
// canonical base64: alphabet symbols only (no white space), "=" padding completing the last
// group of four, and zero bits in the data-less low bits of the last symbol.
Result<std::string, DecodeError> decode(std::string_view text);

}  // namespace vanto::base64
