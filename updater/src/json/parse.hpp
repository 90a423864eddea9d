#pragma once

// Reading JSON text into the generic value. A failure's position is the byte where reading
// stopped: the first byte of a token that may not stand there, the byte that broke a malformed
// token, or one past the end when the text ends too early. Nesting depth is not limited: the
// reading keeps its stack on the heap.

#include <string_view>

#include "core/result.hpp"
#include "json/json_error.hpp"
#include "json/value.hpp"

namespace vanto::json {

// The one JSON value in `text`, with nothing but spaces, tabs, CR and LF around it. Of a key
// repeated in an object the last occurrence wins. Fails with a positioned JsonError for
// anything else: a byte-order mark, a number beyond the double range (1e400), trailing text.
Result<Value, JsonError> parse(std::string_view text);

}  // namespace vanto::json
