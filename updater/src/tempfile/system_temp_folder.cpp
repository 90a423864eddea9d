#include "tempfile/system_temp_folder.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/user_temp_folder.hpp"

namespace vanto {

// An empty TMPDIR counts as unset rather than as the current folder: a stray `TMPDIR=` should
// not scatter working folders wherever the program was started.
std::filesystem::path system_temp_folder() {
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0')
    return tmpdir;
  if (std::optional<std::string> folder = platform::user_temp_folder()) return *folder;
  return "/tmp";
}

}  // namespace vanto
