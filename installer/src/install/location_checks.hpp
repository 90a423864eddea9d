#pragma once

// Where the bundle that an install replaces lies must suit the install: a bundle named
// "<something>.app" in a folder of its own. Checked after the release check, so that a run
// from a wrong place still asks the server, and before the download.

#include <filesystem>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace install {

// Succeeds when the last component of `bundle` is a name whose extension (the text after its
// last full stop, which must not be its first character) is exactly "app", in lower case.
// Fails with "Only works from the bundled quillo.app." otherwise, also for a path that ends in
// the root, "." or "..".
vanto::Result<void, vanto::MessageFailure> check_bundle_name(const std::filesystem::path& bundle);

// The folder that holds `bundle`: the path without its last component, taken lexically (the
// root for a bundle in the root folder, the empty path, meaning the current folder, for a
// single relative component). Fails with "Can't find quillo." for the root or the empty path.
vanto::Result<std::filesystem::path, vanto::MessageFailure> bundle_folder(
    const std::filesystem::path& bundle);

}  // namespace install
