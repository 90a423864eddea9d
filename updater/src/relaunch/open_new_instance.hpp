#pragma once

// The start of the freshly installed application as a new instance of its own, through the
// system's `open` tool.

#include <filesystem>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto_updater {

// Runs `open -n <path> --args` (found on PATH, no shell) and waits for the tool, not for the
// application it starts. Fails with the system's error, unchanged, when `open` cannot be
// started; with kind Other and the text "`open` failed: " and the wait status's text
// ("exit status: 1", "signal: 9 (SIGKILL)") when it ends otherwise than with exit code 0.
vanto::Result<void, vanto::IoError> open_new_instance(const std::filesystem::path& path);

}  // namespace vanto_updater
