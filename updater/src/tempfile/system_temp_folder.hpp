#pragma once

// Where temporary files and folders go when the caller names no folder.

#include <filesystem>

namespace vanto {

// TMPDIR when it is set and not empty, else the per-user temporary folder that the system
// reports, else "/tmp". May be relative (a relative TMPDIR); creations take it from the
// current folder. Cannot fail.
std::filesystem::path system_temp_folder();

}  // namespace vanto
