#pragma once

// The swap: the old bundle moved into the backup folder and the unpacked one moved into its
// place, each by one rename, with the administrator move when the system refuses the first.

#include <filesystem>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "install/working_folders.hpp"

namespace vanto_updater {

// Renames `bundle` to `folders.backup_path()`, removes whatever then lies at `bundle` (tested
// following links) and renames the extract folder to `bundle`. When the first rename is
// refused with EACCES or EPERM, runs administrator_move instead. The old bundle is never lost:
// when the new one cannot be put in after the old one has left `bundle`, the old one is
// renamed back, and when that fails too the backup folder is kept (not removed with
// `folders`) and the failure's cause reads "the old app is kept at \"<its path>\"". Once the
// new bundle is in place the extract folder is released from `folders`.
// Fails with the first rename's error (any but EACCES and EPERM; the bundle untouched), with
// the removal's or the last rename's error, or as administrator_move fails.
vanto::Result<void, vanto::IoError> swap_bundle(const std::filesystem::path& bundle,
                                                WorkingFolders& folders);

}  // namespace vanto_updater
