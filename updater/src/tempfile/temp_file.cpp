#include "tempfile/temp_file.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace vanto {
namespace {

std::string pattern(const std::filesystem::path& folder, std::string_view prefix) {
  return (folder / (std::string(prefix) + "XXXXXX")).string();
}

std::filesystem::path system_temp_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace

Result<TempFile, IoError> TempFile::create_in(const std::filesystem::path& folder,
                                              std::string_view prefix) {
  std::string name = pattern(folder, prefix);
  int fd = mkstemp(name.data());
  if (fd < 0) return Err(IoError::last_os_error());
  close(fd);
  return TempFile(std::move(name));
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempFile::~TempFile() { remove(); }

void TempFile::remove() noexcept {
  if (!path_.empty()) unlink(path_.c_str());
}

Result<TempDir, IoError> TempDir::create(std::string_view prefix) {
  return create_in(system_temp_folder(), prefix);
}

Result<TempDir, IoError> TempDir::create_in(const std::filesystem::path& folder,
                                            std::string_view prefix) {
  std::string name = pattern(folder, prefix);
  if (mkdtemp(name.data()) == nullptr) return Err(IoError::last_os_error());
  return TempDir(std::move(name));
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

void TempDir::remove() noexcept {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vanto
