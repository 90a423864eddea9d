#pragma once

// Making a file or a symbolic link at a place that an earlier entry may hold: anything there
// but a folder is deleted (never followed) and the making tried again.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vanto_updater {

// Runs `make`, which returns 0 or an error number; when it meets something other than a
// folder at `name` in the folder `parent` (EEXIST), deletes that and runs it again. Returns 0
// or the error number that stopped it: EEXIST when a folder is in the way.
template <class Make>
int make_replacing(int parent, const char* name, Make&& make) {
  int code = make();
  if (code != EEXIST) return code;
  struct stat status;
  if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EEXIST;
  if (unlinkat(parent, name, 0) != 0) return errno;
  return make();
}

}  // namespace vanto_updater
