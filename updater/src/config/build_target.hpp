#pragma once

// What the program is built for: fixed when it is built, whatever machine builds it.

#include <string_view>

namespace vanto_updater {

inline constexpr std::string_view TARGET_OS = "macos";
inline constexpr std::string_view TARGET_ARCH = "x86_64";

}  // namespace vanto_updater
