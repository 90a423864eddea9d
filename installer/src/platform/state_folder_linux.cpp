#include <cstdlib>

#include "platform/state_folder.hpp"

namespace vanto::platform {

// The XDG base-directory rule: a relative XDG_DATA_HOME is to be ignored.
std::optional<std::filesystem::path> state_folder(std::string_view app_name) {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/')
    return std::filesystem::path(data_home) / app_name;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / ".local" / "share" / app_name;
}

}  // namespace vanto::platform
