/*
 * Both folders move into the result only once the second exists; a failure in between leaves the
 * first to be cleaned up by its own TempDir.
 */
#include "install/working_folders.hpp"

namespace vanto_updater {

vanto::Result<WorkingFolders, vanto::IoError> WorkingFolders::create() {
  auto backup = vanto::TempDir::create("vanto_current_app");
  if (!backup) return vanto::Err(std::move(backup).error());
  auto extract = vanto::TempDir::create("vanto_updated_app");
  if (!extract) return vanto::Err(std::move(extract).error());
  return WorkingFolders{.backup = std::move(*backup), .extract = std::move(*extract)};
}

}  // namespace vanto_updater
