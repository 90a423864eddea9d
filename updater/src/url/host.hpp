#pragma once

// The host parser: a host text as it stands in a URL, turned into its serialized form.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "url/parse_error.hpp"

namespace vanto::url {

// The serialized host of `input`: "[...]" for IPv6, dotted decimal for IPv4, the ASCII domain
// otherwise; with `is_opaque` (a URL that is not special) a non-IPv6 host is kept as written,
// percent-encoded. Fails with the reason of the first problem found; an empty domain fails
// with EmptyHost.
Result<std::string, ParseError> parse_host(std::string_view input, bool is_opaque);

}  // namespace vanto::url
