#pragma once

// The per-user temporary folder that the system keeps for each user (macOS has one under
// /var/folders; Linux has none).

#include <optional>
#include <string>

namespace vanto::platform {

// The folder's path, or nullopt when the system reports none or cannot report it.
std::optional<std::string> user_temp_folder();

}  // namespace vanto::platform
