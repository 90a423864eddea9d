#pragma once

// The syntax HTTP allows for request header names and values, checked before a header is
// sent so that no header can smuggle a line break into the request.

#include <string_view>

#include "core/result.hpp"
#include "http/types_error.hpp"

namespace vanto::http {

// Succeeds when `name` is a token: one or more of the letters, digits and !#$%&'*+-.^_`|~.
// Fails with InvalidHeaderName otherwise (an empty name included).
Result<void, TypesError> check_header_name(std::string_view name);

// Succeeds when every byte of `value` is visible ASCII, a space, a tab or a byte from 0x80 up
// (obs-text); an empty value is allowed. Fails with InvalidHeaderValue otherwise (CR, LF, NUL,
// the other control characters and DEL).
Result<void, TypesError> check_header_value(std::string_view value);

}  // namespace vanto::http
