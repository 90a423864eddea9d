#pragma once

// The RFC 3339 date-time reader: a full date, one separator byte, a time with an optional
// fraction, and a required UTC offset.

#include <string_view>

#include "core/result.hpp"
#include "rfc3339/date_time.hpp"
#include "rfc3339/parse_error.hpp"

namespace vanto::rfc3339 {

// Reads the whole of `text` as YYYY-MM-DD, any one byte, HH:MM:SS[.fraction] and Z, z or
// +HH:MM / -HH:MM. Fraction digits past the ninth are read and ignored; second 60 is a leap
// second, held as 59.999999999 and accepted only as the last instant of a month in UTC.
// Fails with the first fault of form; when the form is sound, with the first value out of
// range.
Result<DateTime, ParseError> parse(std::string_view text);

}  // namespace vanto::rfc3339
