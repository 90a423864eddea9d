#pragma once

// A fresh folder for one test, removed with everything in it when the value ends.

#include <filesystem>
#include <string_view>

namespace vanto::testing {

class ScratchDir {
 public:
  explicit ScratchDir(std::string_view prefix = "vanto-test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace vanto::testing
