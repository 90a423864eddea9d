#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "install/entry_failures.hpp"
#include "install/entry_writers.hpp"

namespace vanto_updater {

using vanto::Err;
using vanto::IoError;
using vanto::Result;

Result<void, IoError> write_folder(ExtractTree& tree, const vanto::tar::Entry& entry,
                                   const EntryPlace& place) {
  // Set on the folder at once, not deferred: a folder that refuses writes refuses the entries
  // inside it that follow.
  const mode_t mode = entry.mode & 0777;
  if (place.is_folder_itself()) {
    if (fchmod(tree.root(), mode) != 0)
      return Err(permissions_failure(entry.mode, tree.shown(place.relative), errno));
    return {};
  }
  auto parent = tree.folder(place.parent(), entry.path);
  if (!parent) return Err(std::move(parent).error());
  const std::string name(place.name());
  int made = mkdirat(*parent, name.c_str(), 0777) == 0 ? 0 : errno;
  if (made != 0 && made != EEXIST)
    return Err(system_failure(made, " when creating dir " + tree.shown(place.relative)));
  vanto::UniqueFd folder(
      openat(*parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    // A file or a link is in the way: the folder could not be made.
    int code = made == EEXIST ? EEXIST : errno;
    return Err(system_failure(code, " when creating dir " + tree.shown(place.relative)));
  }
  if (fchmod(folder.get(), mode) != 0)
    return Err(permissions_failure(entry.mode, tree.shown(place.relative), errno));
  // The entries that follow are most likely inside it.
  tree.remember(place.relative, std::move(folder));
  return {};
}

}  // namespace vanto_updater
