/*
 * Makes room before each read, the last included, so that no read is given an empty span, whose 0
 * would pass for the end.
 */
#include "download/read_package.hpp"

namespace vanto_updater {

vanto::Result<PackageBuffer, Error> read_package(DownloadProgress& progress,
                                                 PackageBuffer package) {
  for (;;) {
    if (!package.make_room(progress.content_length))
      return vanto::Err(Error(vanto::IoError(vanto::IoErrorKind::OutOfMemory)));
    auto read = progress.read(package.free_space());
    if (!read) return vanto::Err(Error(std::move(read).error()));
    if (*read == 0) return package;
    package.commit(*read);
  }
}

}  // namespace vanto_updater
