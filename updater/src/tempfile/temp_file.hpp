#pragma once

// Uniquely named temporary files, removed when the value that owns them ends.

#include <filesystem>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "tempfile/owned_path.hpp"

namespace vanto {

// A new empty file named `prefix` plus six random letters or digits in `folder`, created
// exclusively with mode 0o600.
class TempFile {
 public:
  // A relative `folder` is taken from the current folder. Fails as `create_unique` does
  // ("{} at path {:?}").
  static Result<TempFile, IoError> create_in(const std::filesystem::path& folder,
                                             std::string_view prefix);

  // Move-only. When it ends the file is removed, errors ignored.

  // The absolute path of the file; empty once moved from.
  const std::filesystem::path& path() const { return path_.get(); }

 private:
  static void remove(const std::filesystem::path& path) noexcept;
  explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
  OwnedPath<remove> path_;
};

}  // namespace vanto
