#pragma once

// The random names of temporary files and folders: a prefix and six letters or digits drawn
// by the system's cryptographically secure generator, so that another local user cannot
// guess the next name and plant something under it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto {

// How many fresh names a creation tries before it gives up with "too many temporary files
// exist".
inline constexpr std::uint32_t TEMP_NAME_ATTEMPTS = 65536;

// The number of random characters after the prefix.
inline constexpr std::size_t TEMP_NAME_RANDOM_CHARS = 6;

// `prefix` followed by TEMP_NAME_RANDOM_CHARS characters, each drawn uniformly from the 62
// ASCII letters and digits (A to Z, a to z, 0 to 9). Cannot fail.
std::string draw_temp_name(std::string_view prefix);

}  // namespace vanto
