/*
 * Creates an empty, uniquely named file through create_unique and hands its path to a TempFile,
 * which owns it.
 */
#include "tempfile/temp_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tempfile/create_unique.hpp"

namespace vanto {

Result<TempFile, IoError> TempFile::create_in(const std::filesystem::path& folder,
                                              std::string_view prefix) {
  auto path = create_unique(folder, prefix, [](const std::filesystem::path& path) {
    // O_EXCL makes a taken name fail with EEXIST, even when it is a dangling symbolic link,
    // instead of opening what is there.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    close(fd);
    return 0;
  });
  if (!path) return Err(std::move(path).error());
  return TempFile(std::move(*path));
}

void TempFile::remove(const std::filesystem::path& path) noexcept { unlink(path.c_str()); }

}  // namespace vanto
