/*
 * Makes a uniquely named folder and ties its life to one object. The two public creators only
 * choose the base; create_under makes the folder first and the owning object after it, so a
 * failure leaves nothing to remove.
 */
#include "scratch_folder.hpp"

#include <stdlib.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <string>
#include <system_error>

namespace vanto_bench {

vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> ScratchFolder::create(
    std::string_view prefix) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  return create_under(base, prefix);
}

vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure>
ScratchFolder::create_in_memory(std::string_view prefix) {
#if defined(__linux__)
  struct statfs info {};
  // The path alone proves nothing, since /dev/shm could be a plain directory on disk; the file
  // system type settles it.
  if (statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC)
    return create_under("/dev/shm", prefix);
#endif
  return vanto::Err(vanto::MessageFailure("no tmpfs at /dev/shm"));
}

vanto::Result<std::unique_ptr<ScratchFolder>, vanto::MessageFailure> ScratchFolder::create_under(
    const std::filesystem::path& base, std::string_view prefix) {
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so afterwards `pattern` is the real path.
  if (mkdtemp(pattern.data()) == nullptr)
    return vanto::Err(vanto::MessageFailure("cannot make a folder under " + base.string()));
  return std::unique_ptr<ScratchFolder>(new ScratchFolder(pattern));
}

ScratchFolder::~ScratchFolder() {
  // With an error code a failed removal is dropped; an exception leaving a destructor would end
  // the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vanto_bench
