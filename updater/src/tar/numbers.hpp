#pragma once

// The numeric fields of a tar header: octal digits (with leading spaces and a trailing NUL or
// space, as every writer pads them), or GNU's base-256 form for values that octal cannot hold.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto::tar {

// The value of `field`; nullopt when it holds no digits, anything but padding around them, a
// negative base-256 value, or more than 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view field);

// The value of a pax record's decimal number: digits only, as many as fit in 64 bits; nullopt
// otherwise.
std::optional<std::uint64_t> parse_decimal(std::string_view text);

}  // namespace vanto::tar
