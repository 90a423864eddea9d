#pragma once

// Writing back what a file system has waiting, so that a timed step starts with nothing left
// from the steps before it.

#include <filesystem>

namespace vanto_bench {

// Writes back the file system that holds `folder` (syncfs); does nothing when the folder
// cannot be opened.
void write_back(const std::filesystem::path& folder);

}  // namespace vanto_bench
