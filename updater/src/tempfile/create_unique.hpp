#pragma once

// The creation of something new under a fresh random name: drawn again while names are taken,
// with the "{} at path {:?}" failures that every temporary file and folder reports.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "tempfile/temp_name.hpp"

namespace vanto {

// One attempt at `path`: 0 when it was made, else the system's error number.
using CreateAttempt = std::function<int(const std::filesystem::path& path)>;
// Gives a fresh name for a prefix.
using NameDrawer = std::function<std::string(std::string_view prefix)>;

// Calls `create` on `folder` joined with names drawn for `prefix` until one is made, at most
// TEMP_NAME_ATTEMPTS times; a name is taken when the attempt fails with EEXIST or EADDRINUSE.
// A relative `folder` is taken from the current folder. Returns the absolute path made.
// Fails with the first other error as "<its message> at path \"<path tried>\"" (kind of that
// error), after TEMP_NAME_ATTEMPTS taken names as "too many temporary files exist at path
// \"<folder>\"" (AlreadyExists), or with the system's error when the current folder is needed
// and cannot be read.
Result<std::filesystem::path, IoError> create_unique(const std::filesystem::path& folder,
                                                     std::string_view prefix,
                                                     const CreateAttempt& create,
                                                     const NameDrawer& draw = draw_temp_name);

}  // namespace vanto
