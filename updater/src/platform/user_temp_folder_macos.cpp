#include <unistd.h>

#include <string>

#include "platform/user_temp_folder.hpp"

namespace vanto::platform {

// confstr returns the size needed, terminating NUL included, and 0 when it has no value.
std::optional<std::string> user_temp_folder() {
  const std::size_t size = confstr(_CS_DARWIN_USER_TEMP_DIR, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::string folder(size, '\0');
  if (confstr(_CS_DARWIN_USER_TEMP_DIR, folder.data(), folder.size()) != size) return std::nullopt;
  folder.pop_back();  // the NUL
  if (folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace vanto::platform
