/*
 * Sets the immutable or append-only flag on a file for as long as a ScopedInodeFlag lives.
 * Constructor and destructor share change_flags, which reads the current flags, changes one and
 * writes them back through the file's descriptor.
 */
#include "testing/inode_flag.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "testing/needs_root.hpp"

namespace vanto::testing {
namespace {

// Turns `mask` on or off among the flags of `path`; an errno value, or 0.
int change_flags(const std::filesystem::path& path, int mask, bool on) {
  // Reading access is enough for both ioctl calls, and O_NONBLOCK keeps the open from waiting when
  // the path is a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int flags = 0;
  int error = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    error = errno;
  } else {
    // Only the bits of `mask` change; the file's other flags are written back as they were read.
    flags = on ? (flags | mask) : (flags & ~mask);
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
  }
  close(fd);
  // The errno value was saved before close, which could have replaced it.
  return error;
}

}  // namespace

ScopedInodeFlag::ScopedInodeFlag(std::filesystem::path path, InodeFlag flag)
    : path_(std::move(path)), mask_(flag == InodeFlag::Immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL) {
  if (const int error = change_flags(path_, mask_, true); error != 0) {
    const std::string what =
        "cannot set an inode flag on " + path_.string() + ": " + std::strerror(error);
    // EPERM without root means that the test lacks the privilege, which gets its own exception
    // type; other failures are plain runtime errors.
    if (error == EPERM && geteuid() != 0) throw NeedsRoot(what);
    throw std::runtime_error(what);
  }
}

// Runs only if the constructor succeeded. The error is dropped, since a destructor has no way to
// return it.
ScopedInodeFlag::~ScopedInodeFlag() { (void)change_flags(path_, mask_, false); }

}  // namespace vanto::testing
