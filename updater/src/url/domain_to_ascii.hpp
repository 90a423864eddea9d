#pragma once

// The domain parser of a special URL's host: an ASCII domain lower-cased, any other through
// UTS #46 ToASCII (ICU), then checked for forbidden characters.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "url/parse_error.hpp"

namespace vanto::url {

// The ASCII form of `domain` (valid UTF-8, percent-decoded already). Fails with IdnaError when
// ToASCII reports an error, EmptyHost when nothing is left, InvalidDomainCharacter when the
// result holds a forbidden domain code point.
Result<std::string, ParseError> domain_to_ascii(std::string_view domain);

}  // namespace vanto::url
