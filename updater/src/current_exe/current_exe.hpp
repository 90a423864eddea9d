#pragma once

// The process-wide start-up record of the running executable and its accessor. The record is
// written once on the first thread before main, and only read afterwards; no lock guards it.

#include <filesystem>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "current_exe/starting_binary.hpp"

namespace vanto_utils::current_exe {

// The record made at process start; never replaced or released afterwards.
extern const StartingBinary& STARTING_BINARY;

// A new copy of the recorded path, or a new failure of the recorded failure's kind whose own
// text is its message (the recorded failure itself cannot be copied). Read before the record
// was made, it fails with kind "other error".
vanto::Result<std::filesystem::path, vanto::IoError> current_exe();

}  // namespace vanto_utils::current_exe
