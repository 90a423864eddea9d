#pragma once

// The extract folder as the entries reach it: every folder below it is opened component by
// component with O_NOFOLLOW | O_DIRECTORY from the folder's own descriptor, so a symbolic link
// planted by an earlier entry is met as such and never followed. The descriptor of the folder
// last used is kept, so that consecutive entries in one folder walk no path at all, and one in
// a folder below it walks only the rest. Folders are never replaced while unpacking (an entry
// that meets a folder fails), so a kept descriptor always stands for the path it was opened by.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace vanto_updater {

class ExtractTree {
 public:
  // Opens `folder`, an existing folder (links on its own path are followed: it is the
  // caller's); fails with the system's error.
  static vanto::Result<ExtractTree, vanto::IoError> open(const std::filesystem::path& folder);

  // The descriptor of the extract folder.
  int root() const { return root_.get(); }
  // `relative` as messages show it: the extract folder joined with it.
  std::string shown(std::string_view relative) const;

  // The descriptor of the folder `relative` ("" for the extract folder), with every missing
  // folder on the way made with mode 0o777 before the creation mask; valid until the next call
  // of folder() or remember(). Fails with the confinement failure naming `entry` when one on
  // the way is a symbolic link, otherwise with the system's error.
  vanto::Result<int, vanto::IoError> folder(std::string_view relative, std::string_view entry);
  // A new descriptor of the existing folder `relative`, making nothing on the way and leaving
  // the kept descriptor alone; fails as folder() does.
  vanto::Result<vanto::UniqueFd, vanto::IoError> open_folder(std::string_view relative,
                                                             std::string_view entry) const;
  // Keeps `fd` as the descriptor of the folder `relative`, which an entry has just made.
  void remember(std::string relative, vanto::UniqueFd fd);

 private:
  ExtractTree(std::filesystem::path folder, vanto::UniqueFd root)
      : folder_(std::move(folder)), root_(std::move(root)) {}
  // Opens the components of `relative` after its first `skip` bytes, starting at `start`, the
  // folder of those first bytes.
  vanto::Result<vanto::UniqueFd, vanto::IoError> walk(int start, std::string_view relative,
                                                      std::size_t skip, bool create,
                                                      std::string_view entry) const;

  std::filesystem::path folder_;
  vanto::UniqueFd root_;
  std::string kept_path_;  // empty: nothing kept
  vanto::UniqueFd kept_fd_;
};

}  // namespace vanto_updater
