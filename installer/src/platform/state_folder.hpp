#pragma once

// Where the window shell keeps its per-user state between runs.

#include <filesystem>
#include <optional>
#include <string_view>

namespace vanto::platform {

// The per-user folder for the application `app_name`: ~/Library/Application Support/<name> on
// macOS, $XDG_DATA_HOME/<name> (or ~/.local/share/<name>) elsewhere. Absent when the home
// folder is unknown. The folder is not created.
std::optional<std::filesystem::path> state_folder(std::string_view app_name);

}  // namespace vanto::platform
