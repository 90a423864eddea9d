#pragma once

// The probe that the folder holding the bundle accepts a new file, so that a run that cannot
// install stops before it downloads anything.

#include <filesystem>

#include "core/message_failure.hpp"
#include "core/result.hpp"
#include "tempfile/create_unique.hpp"
#include "tempfile/temp_name.hpp"

namespace install {

// Creates a file named ".tmp" and six random letters or digits in `folder` (relative: in the
// current folder) exclusively, for reading and writing, mode 0600; a name that exists or is in
// use draws another, up to 65,536 names. Removes the file at once (a removal that fails leaves
// it behind and is not a failure) and closes it. Any failure, taken names included, is "Can't
// install from here. Move quillo to Applications, then open it again.", without its cause.
// `draw` gives the names; the tests hand in their own.
vanto::Result<void, vanto::MessageFailure> check_can_install(
    const std::filesystem::path& folder, const vanto::NameDrawer& draw = vanto::draw_temp_name);

}  // namespace install
