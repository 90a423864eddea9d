#pragma once

// Uniquely named temporary folders, removed with everything in them when the value that owns
// them ends, unless it was told to keep its folder.

#include <filesystem>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "tempfile/owned_path.hpp"

namespace vanto {

// A new folder named `prefix` plus six random letters or digits, created exclusively with
// mode 0o777 before the file-creation mask.
class TempDir {
 public:
  // In `system_temp_folder()`. Fails as `create_in` does.
  static Result<TempDir, IoError> create(std::string_view prefix);
  // In `folder`, a relative one taken from the current folder. Fails as `create_unique` does:
  // "{} at path {:?}" with the system's text and the path tried, or "too many temporary files
  // exist" with the folder after TEMP_NAME_ATTEMPTS taken names.
  static Result<TempDir, IoError> create_in(const std::filesystem::path& folder,
                                            std::string_view prefix);

  // Move-only. When it ends the folder is removed with everything in it, errors ignored,
  // unless it was kept.

  // The absolute path of the folder; empty once moved from or kept.
  const std::filesystem::path& path() const { return path_.get(); }

  // Gives up ownership: the folder and what it holds stay where they are. Returns its path.
  [[nodiscard]] std::filesystem::path keep() && { return path_.release(); }

 private:
  static void remove(const std::filesystem::path& path) noexcept;
  explicit TempDir(std::filesystem::path path) : path_(std::move(path)) {}
  OwnedPath<remove> path_;
};

}  // namespace vanto
