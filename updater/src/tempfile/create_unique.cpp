/*
 * Tries drawn names in a folder until the caller's function makes one. The attempt itself tells
 * whether a name is free, with no check beforehand that another process could outrun.
 */
#include "tempfile/create_unique.hpp"

#include <cerrno>
#include <system_error>

#include "core/escape.hpp"

namespace vanto {
namespace {

IoError at_path(const IoError& error, const std::filesystem::path& path) {
  return {error.kind(), error.message() + " at path " + quote(path.native())};
}

}  // namespace

Result<std::filesystem::path, IoError> create_unique(const std::filesystem::path& folder,
                                                     std::string_view prefix,
                                                     const CreateAttempt& create,
                                                     const NameDrawer& draw) {
  std::filesystem::path base = folder;
  if (!base.is_absolute()) {
    std::error_code error;
    // Read once, before the loop, so that each attempt and the returned path share one absolute
    // base.
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return Err(IoError::from_errno(error.value()));
    base = current / folder;
  }
  for (std::uint32_t attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
    std::filesystem::path path = base / draw(prefix);
    const int code = create(path);
    if (code == 0) return path;
    // EADDRINUSE is what binding a Unix socket to an existing path gives.
    if (code != EEXIST && code != EADDRINUSE) return Err(at_path(IoError::from_errno(code), path));
  }
  // Names the folder, since no single path is to blame.
  return Err(at_path(IoError(IoErrorKind::AlreadyExists, "too many temporary files exist"), base));
}

}  // namespace vanto
