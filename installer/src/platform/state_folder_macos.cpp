/*
 * Derives the folder from HOME alone.
 */
#include <cstdlib>

#include "platform/state_folder.hpp"

namespace vanto::platform {

std::optional<std::filesystem::path> state_folder(std::string_view app_name) {
  const char* home = std::getenv("HOME");
  // A relative HOME counts as unknown, since the result would then depend on the current folder.
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / "Library" / "Application Support" / app_name;
}

}  // namespace vanto::platform
