#pragma once

// Reading the package body into memory.

#include "core/result.hpp"
#include "download/download_progress.hpp"
#include "download/package_buffer.hpp"
#include "error/error.hpp"

namespace vanto_updater {

// Reads the rest of the body through `progress` into `package` (an empty buffer) and returns
// it. Fails with Io for a failed read (after the reports of the reads that succeeded), or with
// Io "out of memory" when the buffer cannot grow; nothing is read into a buffer that did not.
vanto::Result<PackageBuffer, Error> read_package(DownloadProgress& progress,
                                                 PackageBuffer package = PackageBuffer());

}  // namespace vanto_updater
