/*
 * Opens and, where asked, makes folders below the extract folder. Both folder() and open_folder()
 * go through walk(), which moves from descriptor to descriptor one name at a time; folder() also
 * starts from the kept descriptor when it can, and hands each newly opened one to remember().
 */
#include "install/extract_tree.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/escape.hpp"
#include "install/entry_failures.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::IoError;
using vanto::Result;
using vanto::UniqueFd;

constexpr int OPEN_FOLDER = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool is_symlink(int dir, const char* name) {
  struct stat status;
  return fstatat(dir, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

Result<ExtractTree, IoError> ExtractTree::open(const std::filesystem::path& folder) {
  UniqueFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root) return Err(IoError::last_os_error());
  return ExtractTree(folder, std::move(root));
}

std::string ExtractTree::shown(std::string_view relative) const {
  if (relative.empty()) return vanto::lossy_utf8(folder_.native());
  return vanto::lossy_utf8((folder_ / relative).native());
}

Result<UniqueFd, IoError> ExtractTree::walk(int start, std::string_view relative, std::size_t skip,
                                            bool create, std::string_view entry) const {
  UniqueFd current;
  int dir = start;
  std::string name;
  for (std::size_t at = skip; at < relative.size();) {
    std::size_t end = std::min(relative.find('/', at), relative.size());
    name.assign(relative.substr(at, end - at));
    int fd = openat(dir, name.c_str(), OPEN_FOLDER);
    if (fd < 0 && errno == ENOENT && create) {
      // EEXIST is accepted because the second open meets whatever is there with the same flags, so
      // a link or a plain file still fails.
      if (mkdirat(dir, name.c_str(), 0777) != 0 && errno != EEXIST)
        return Err(IoError::last_os_error());
      fd = openat(dir, name.c_str(), OPEN_FOLDER);
    }
    if (fd < 0) {
      // Saved first, since the fstatat in is_symlink() may overwrite errno.
      int code = errno;
      if (is_symlink(dir, name.c_str()))
        return Err(through_link_failure(entry, shown(relative.substr(0, end))));
      return Err(IoError::from_errno(code));
    }
    // Closes the folder above, which is not needed once its child is open; `start` is only
    // borrowed and stays open.
    current.reset(fd);
    dir = fd;
    at = end + 1;
  }
  return current;
}

Result<int, IoError> ExtractTree::folder(std::string_view relative, std::string_view entry) {
  if (relative.empty()) return root();
  if (relative == kept_path_) return kept_fd_.get();
  int start = root();
  std::size_t skip = 0;
  // With "a/b" kept, "a/b/c" walks only "c" (skip is 4), while "a/bc" fails the slash test and
  // starts at the root. The index is in range because an equal path has returned above.
  if (!kept_path_.empty() && relative.starts_with(kept_path_) &&
      relative[kept_path_.size()] == '/') {
    start = kept_fd_.get();
    skip = kept_path_.size() + 1;
  }
  auto opened = walk(start, relative, skip, true, entry);
  if (!opened) {
    kept_path_.clear();
    kept_fd_.reset();
    return Err(std::move(opened).error());
  }
  remember(std::string(relative), std::move(opened).value());
  return kept_fd_.get();
}

Result<UniqueFd, IoError> ExtractTree::open_folder(std::string_view relative,
                                                   std::string_view entry) const {
  if (relative.empty()) {
    // A duplicate, so that the caller can close its descriptor without closing root_.
    UniqueFd copy(fcntl(root(), F_DUPFD_CLOEXEC, 0));
    if (!copy) return Err(IoError::last_os_error());
    return copy;
  }
  return walk(root(), relative, 0, false, entry);
}

void ExtractTree::remember(std::string relative, UniqueFd fd) {
  kept_path_ = std::move(relative);
  kept_fd_ = std::move(fd);
}

}  // namespace vanto_updater
