#pragma once

// Uniquely named temporary files and folders, removed when the value that owns them ends.

#include <filesystem>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto {

// A new empty file named `prefix` plus six random letters or digits in `folder`.
class TempFile {
 public:
  // Fails with the system's error when the file cannot be created.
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

// A new folder named `prefix` plus six random characters, removed with its contents.
class TempDir {
 public:
  // In the system's temporary folder; fails with the system's error.
  static Result<TempDir, IoError> create(std::string_view prefix);
  static Result<TempDir, IoError> create_in(const std::filesystem::path& folder,
                                            std::string_view prefix);

  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TempDir(std::filesystem::path path) : path_(std::move(path)) {}
  void remove() noexcept;
  std::filesystem::path path_;  // empty once moved from
};

}  // namespace vanto
