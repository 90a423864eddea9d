#pragma once

// The special schemes (ftp, file, http, https, ws, wss) and their default ports.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto::url {

// Whether `scheme` (lower-case) is one of the six special schemes.
bool is_special_scheme(std::string_view scheme);

// The default port of `scheme`: 21, 80 or 443; none for file and for every other scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace vanto::url
