#pragma once

// The package length that a response announces.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto_updater {

// The value of a "content-length" header as an unsigned 64-bit number: one optional "+" and
// one or more decimal digits, nothing else. Absent for any other text, a value above
// 18446744073709551615, or a header value with a byte that is neither a tab nor visible ASCII
// or a space.
std::optional<std::uint64_t> parse_content_length(std::optional<std::string_view> value);

}  // namespace vanto_updater
