#pragma once

// The swap with administrator rights, for a bundle whose folder refuses the plain rename: one
// shell command run through `osascript` "with administrator privileges", so that the system
// asks the user for an administrator's name and password first.

#include <filesystem>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto_updater {

// Runs `osascript -e 'do shell script "<command>" with administrator privileges'` and waits for
// it, the user's time on the password prompt included. The command moves `bundle` aside to a
// fresh name beside it (a rename on its own volume), moves `extract_folder` to `bundle`, then
// removes the old bundle; when the new one cannot be moved in, it moves the old one back. It
// succeeds once the new bundle is in place, even if the old one cannot be removed.
// Fails with kind PermissionDenied and the text "Failed to move the new app into place" when
// `osascript` cannot be started or ends otherwise than with exit code 0 (a cancelled or refused
// prompt, a failed command).
vanto::Result<void, vanto::IoError> administrator_move(const std::filesystem::path& bundle,
                                                       const std::filesystem::path& extract_folder);

}  // namespace vanto_updater
