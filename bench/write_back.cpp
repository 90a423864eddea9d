/*
 * Opens the folder only to get a descriptor through which syncfs reaches its file system.
 */
#include "write_back.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace vanto_bench {

void write_back(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

}  // namespace vanto_bench
