/*
 * Probes a folder by creating and removing one temporary file; the callback hands each attempt's
 * errno to create_unique, whose final outcome becomes success or one fixed message.
 */
#include "install/check_can_install.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace install {

vanto::Result<void, vanto::MessageFailure> check_can_install(const std::filesystem::path& folder,
                                                             const vanto::NameDrawer& draw) {
  const auto create_and_remove = [](const std::filesystem::path& path) {
    // O_EXCL makes open fail with EEXIST on a taken name, so the unlink below only meets a file
    // made here.
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    (void)unlink(path.c_str());
    close(fd);
    return 0;
  };
  if (!vanto::create_unique(folder, ".tmp", create_and_remove, draw)) {
    return vanto::Err(vanto::MessageFailure(
        "Can't install from here. Move quillo to Applications, then open it again."));
  }
  return {};
}

}  // namespace install
