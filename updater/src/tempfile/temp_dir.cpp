/*
 * Creates uniquely named folders by giving create_unique a callback that tries mkdir on one
 * candidate path and returns 0 or an errno value. The path that succeeds goes into a TempDir,
 * which owns it from then on.
 */
#include "tempfile/temp_dir.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "tempfile/create_unique.hpp"
#include "tempfile/system_temp_folder.hpp"

namespace vanto {

Result<TempDir, IoError> TempDir::create(std::string_view prefix) {
  return create_in(system_temp_folder(), prefix);
}

Result<TempDir, IoError> TempDir::create_in(const std::filesystem::path& folder,
                                            std::string_view prefix) {
  auto path = create_unique(folder, prefix, [](const std::filesystem::path& path) {
    return mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
  });
  if (!path) return Err(std::move(path).error());
  return TempDir(std::move(*path));
}

void TempDir::remove(const std::filesystem::path& path) noexcept {
  std::error_code ignored;
  // The error_code overload reports failure without throwing a filesystem error out of a noexcept
  // function. Symbolic links inside are unlinked, not followed.
  std::filesystem::remove_all(path, ignored);
}

}  // namespace vanto
