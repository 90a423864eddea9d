#pragma once

// Small file chores of the tests: a whole file read or written, and what a folder holds.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::testing {

// The bytes of `path`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Writes `bytes` to `path`, replacing what it held and making its missing folders; throws
// std::runtime_error when that fails.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The names of what `folder` holds, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace vanto::testing
