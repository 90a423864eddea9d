/*
 * Exchanges the installed bundle for the unpacked one. swap_bundle moves the old bundle to the
 * backup path itself and leaves the second step to move_into_place; with_kept_bundle only shapes
 * the error when neither that step nor the way back succeeds. A refusal for lack of rights hands
 * the whole swap to administrator_move. Calling keep() on a member of `folders` is what takes it
 * out of their cleanup, so it comes only after the outcome is known.
 */
#include "install/swap_bundle.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/escape.hpp"
#include "core/message_failure.hpp"
#include "install/administrator_move.hpp"

namespace vanto_updater {
namespace {

namespace fs = std::filesystem;

vanto::Result<void, vanto::IoError> rename_path(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0)
    return vanto::Err(vanto::IoError::last_os_error());
  return {};
}

// The second half of the plain swap, once the old bundle has left `bundle`.
vanto::Result<void, vanto::IoError> move_into_place(const fs::path& extract_folder,
                                                    const fs::path& bundle) {
  struct stat status {};
  // rename cannot replace a folder that holds something, so a leftover has to go first.
  if (stat(bundle.c_str(), &status) == 0) {
    std::error_code error;
    fs::remove_all(bundle, error);
    if (error) return vanto::Err(vanto::IoError::from_errno(error.value()));
  }
  return rename_path(extract_folder, bundle);
}

// `error` as it reads, with where the old bundle was kept as its cause.
vanto::IoError with_kept_bundle(vanto::IoError error, const fs::path& kept) {
  auto note = std::make_unique<vanto::MessageFailure>("the old app is kept at " +
                                                      vanto::quote(kept.native()));
  // The kind is carried over, so the error still reads as, say, PermissionDenied.
  return vanto::IoError(error.kind(),
                        std::make_unique<vanto::MessageFailure>(error.message(), std::move(note)));
}

}  // namespace

vanto::Result<void, vanto::IoError> swap_bundle(const fs::path& bundle, WorkingFolders& folders) {
  const fs::path backup_path = folders.backup_path();
  if (std::rename(bundle.c_str(), backup_path.c_str()) != 0) {
    // Saved at once, since later calls may overwrite errno.
    const int refusal = errno;
    if (refusal != EACCES && refusal != EPERM)
      return vanto::Err(vanto::IoError::from_errno(refusal));
    auto moved = administrator_move(bundle, folders.extract.path());
    if (!moved) return moved;
    (void)std::move(folders.extract).keep();  // it is the bundle now
    return {};
  }

  auto placed = move_into_place(folders.extract.path(), bundle);
  if (placed) {
    (void)std::move(folders.extract).keep();
    return {};
  }
  if (rename_path(backup_path, bundle)) return placed;  // the old bundle is back in place
  // Without keep() the only copy of the old bundle would go with `folders`.
  const fs::path kept = std::move(folders.backup).keep() / backup_path.filename();
  return vanto::Err(with_kept_bundle(std::move(placed).error(), kept));
}

}  // namespace vanto_updater
