#pragma once

// What the unpack tests share: a scratch folder holding the extract folder and a sentinel
// folder beside it that nothing may reach, and the unpack of a tar archive gzip-compressed by
// ISA-L.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/unpack_package.hpp"
#include "testing/files.hpp"
#include "testing/gzip_writer.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto_updater::testing {

class Sandbox {
 public:
  Sandbox() {
    std::filesystem::create_directory(extract);
    std::filesystem::create_directory(outside);
  }

  // Unpacks `tar`, gzip-compressed, into the extract folder.
  vanto::Result<void, vanto::IoError> unpack(std::string_view tar) const {
    return unpack_package(vanto::testing::gzip(tar), extract);
  }

  // Whether the scratch folder holds nothing but the extract folder and an empty sentinel.
  bool nothing_outside() const {
    return vanto::testing::names_in(scratch.path()) ==
               std::vector<std::string>{"extract", "outside"} &&
           std::filesystem::is_empty(outside);
  }

  // `relative` below the extract folder, as unpack messages show it.
  std::string at(std::string_view relative) const { return (extract / relative).string(); }

  vanto::testing::ScratchDir scratch{"vanto-unpack"};
  std::filesystem::path extract = scratch / "extract";
  std::filesystem::path outside = scratch / "outside";
};

// The status of `path` itself, links not followed.
inline struct stat link_status(const std::filesystem::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

}  // namespace vanto_updater::testing
