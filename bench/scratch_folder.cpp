#include "scratch_folder.hpp"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace vanto_bench {

vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> ScratchFolder::create(
    std::string_view prefix) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    return vanto::Err(vanto::MessageFailure("cannot make a folder under " + base.string()));
  return std::unique_ptr<ScratchFolder>(new ScratchFolder(pattern));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vanto_bench
