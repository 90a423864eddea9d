#pragma once

// The two temporary folders of one install, in the system temporary folder: the backup folder
// that receives the old bundle and the extract folder that the package is unpacked into. Each
// is removed with everything in it when this value ends, unless the swap kept it.

#include <filesystem>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "tempfile/temp_dir.hpp"

namespace vanto_updater {

struct WorkingFolders {
  vanto::TempDir backup;   // "vanto_current_app" and six random characters
  vanto::TempDir extract;  // "vanto_updated_app" and six random characters

  // Creates the backup folder, then the extract folder. Fails as vanto::TempDir::create does;
  // a backup folder already made is then removed.
  static vanto::Result<WorkingFolders, vanto::IoError> create();

  // Where the old bundle goes: "current_app" in the backup folder.
  std::filesystem::path backup_path() const { return backup.path() / "current_app"; }
};

}  // namespace vanto_updater
