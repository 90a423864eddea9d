#pragma once

// A Linux inode flag set on a file or folder for one test, through the FS_IOC_SETFLAGS ioctl
// (chattr may be missing), and cleared when the value ends. The flags bind root too, so a test
// run as root can still meet a folder that refuses what permission bits would not.

#include <filesystem>

namespace vanto::testing {

enum class InodeFlag {
  Immutable,   // no new entries, no removal, no rename, no change (chattr +i)
  AppendOnly,  // a folder takes new entries but lets none go (chattr +a)
};

class ScopedInodeFlag {
 public:
  // Sets `flag` on `path`; throws NeedsRoot (testing/needs_root.hpp) when refused because the
  // tests do not run as root, std::runtime_error when the file system refuses otherwise.
  ScopedInodeFlag(std::filesystem::path path, InodeFlag flag);
  // Clears the flag again, whatever happened meanwhile.
  ~ScopedInodeFlag();
  ScopedInodeFlag(const ScopedInodeFlag&) = delete;
  ScopedInodeFlag& operator=(const ScopedInodeFlag&) = delete;

 private:
  std::filesystem::path path_;
  int mask_;
};

}  // namespace vanto::testing
