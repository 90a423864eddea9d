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

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempDir::~TempDir() { remove(); }

std::filesystem::path TempDir::keep() && { return std::exchange(path_, {}); }

void TempDir::remove() noexcept {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vanto
