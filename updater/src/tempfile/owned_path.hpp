#pragma once

// A path that its owner removes when it ends: the one move-only ownership behind TempFile and
// TempDir, which differ only in how they remove what they own.

#include <filesystem>
#include <utility>

namespace vanto {

// Owns `path` and calls `Remove` on it when it ends or is assigned over, unless it was moved
// from or released (the path is then empty).
template <void (*Remove)(const std::filesystem::path&) noexcept>
class OwnedPath {
 public:
  explicit OwnedPath(std::filesystem::path path) : path_(std::move(path)) {}
  OwnedPath(OwnedPath&& other) noexcept : path_(other.release()) {}
  OwnedPath& operator=(OwnedPath&& other) noexcept {
    if (this != &other) {
      reset();
      path_ = other.release();
    }
    return *this;
  }
  ~OwnedPath() { reset(); }

  // The owned path; empty once moved from or released.
  const std::filesystem::path& get() const { return path_; }
  // Gives up ownership without removing anything; returns the path.
  std::filesystem::path release() noexcept { return std::exchange(path_, {}); }

 private:
  void reset() noexcept {
    if (!path_.empty()) Remove(path_);
  }
  std::filesystem::path path_;
};

}  // namespace vanto
