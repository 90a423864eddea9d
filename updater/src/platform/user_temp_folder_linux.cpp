#include "platform/user_temp_folder.hpp"

namespace vanto::platform {

// Linux keeps no per-user temporary folder; callers fall back to /tmp.
std::optional<std::string> user_temp_folder() { return std::nullopt; }

}  // namespace vanto::platform
