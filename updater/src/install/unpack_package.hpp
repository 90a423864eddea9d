#pragma once

// The unpack of an update package, in one streaming pass: the gzip decoder over the package in
// memory, the tar reader over the decoder, and each entry written below the extract folder as
// it comes, file contents going from the decoder to disk in pieces.

#include <filesystem>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto_updater {

// Unpacks the gzip-compressed tar `package` into `extract_folder`, an existing empty folder:
// every entry's first path component dropped, nothing written outside the folder. Fails with
// the decoder's, the reader's or the entry's I/O failure; what was unpacked stays for the
// caller to remove.
vanto::Result<void, vanto::IoError> unpack_package(std::string_view package,
                                                   const std::filesystem::path& extract_folder);

}  // namespace vanto_updater
