#pragma once

// The standard reason phrases of HTTP status codes: those of RFC 9110 and of the registered
// extensions (102, 103, 207, 208, 226, 421 to 429, 431, 451, 506 to 511).

#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::http {

// The standard phrase of `code` ("Not Found" for 404); empty when the code has none.
std::string_view reason_phrase(std::uint16_t code);

// The code, a space and its phrase ("404 Not Found"), or "<unknown status code>" in place of
// a phrase that the code lacks ("599 <unknown status code>").
std::string status_text(std::uint16_t code);

}  // namespace vanto::http
