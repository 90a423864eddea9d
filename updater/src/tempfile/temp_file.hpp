#pragma once

// Uniquely named temporary files, removed when the value that owns them ends.

#include <filesystem>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto {

// A new empty file named `prefix` plus six random letters or digits in `folder`, created
// exclusively with mode 0o600.
class TempFile {
 public:
  // A relative `folder` is taken from the current folder. Fails as `create_unique` does
  // ("{} at path {:?}").
  static Result<TempFile, IoError> create_in(const std::filesystem::path& folder,
                                             std::string_view prefix);

  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
  void remove() noexcept;
  std::filesystem::path path_;  // empty once moved from
};

}  // namespace vanto
