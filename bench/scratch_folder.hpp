#pragma once

// A fresh folder, removed with everything in it when the value ends.

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

class ScratchFolder {
 public:
  // Makes the folder under the system's temporary folder, named `prefix` and six random
  // characters; fails when it cannot be made.
  static vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> create(
      std::string_view prefix);
  // As create, on a file system in memory (the tmpfs at /dev/shm), where a written file lands
  // in fresh memory; fails where there is none.
  static vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> create_in_memory(
      std::string_view prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
  static vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> create_under(
      const std::filesystem::path& base, std::string_view prefix);
  std::filesystem::path path_;
};

}  // namespace vanto_bench
