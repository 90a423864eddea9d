#include "current_exe/starting_binary.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/escape.hpp"
#include "current_exe/lexical_parent.hpp"
#include "platform/executable_path.hpp"

namespace vanto_utils::current_exe {
namespace {

using vanto::IoError;

// The path and each of its lexical ancestors, nearest first, read without following a final
// link; an entry whose status cannot be read is passed over. The first link met is refused.
std::optional<IoError> refuse_symlink(const std::string& path) {
  for (std::optional<std::string> entry = path; entry; entry = vanto::lexical_parent(*entry)) {
    struct stat status;
    if (lstat(entry->c_str(), &status) != 0) continue;
    if (S_ISLNK(status.st_mode)) {
      return IoError(vanto::IoErrorKind::InvalidData,
                     "StartingBinary found current_exe() that contains a symlink on a "
                     "non-allowed platform: " +
                         vanto::lossy_utf8(*entry));
    }
  }
  return std::nullopt;
}

}  // namespace

StartingBinary StartingBinary::find() {
  std::uint32_t size = 0;
  vanto::platform::executable_path(nullptr, &size);
  if (size == 0) return StartingBinary(IoError::last_os_error());

  std::string path(size, '\0');
  if (vanto::platform::executable_path(path.data(), &size) != 0)
    return StartingBinary(IoError::last_os_error());
  path.resize(path.size() - 1);  // the terminating NUL

  if (std::optional<IoError> refused = refuse_symlink(path))
    return StartingBinary(std::move(*refused));

  const std::unique_ptr<char, decltype(&free)> canonical(realpath(path.c_str(), nullptr), &free);
  if (!canonical) return StartingBinary(IoError::last_os_error());
  return StartingBinary(std::string(canonical.get()));
}

}  // namespace vanto_utils::current_exe
