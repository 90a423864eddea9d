#pragma once

// How a failure names a JSON value of the wrong type.

#include <string>
#include <string_view>

#include "json/value.hpp"

namespace vanto::json {

// "null", "boolean `true`", "integer `5`" (a number written without fraction or exponent that
// fits 64 bits), "floating point `1.5`", "string \"text\"", "sequence" or "map". A floating
// point number shows its shortest round-trip form, with ".0" added when that has neither a
// decimal point nor an exponent ("floating point `100.0`" for 1e2).
std::string describe(const Value& value);

// "invalid type: {describe(value)}, expected {expected}".
std::string invalid_type(const Value& value, std::string_view expected);

}  // namespace vanto::json
