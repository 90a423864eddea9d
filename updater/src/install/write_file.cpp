/*
 * Unpacks one regular-file entry of a tar archive: the parent folder is opened through the tree,
 * the file is created inside it, and the data is copied from the reader piece by piece. Times and
 * mode follow on the same open descriptor, so they reach the file just written whatever its name
 * leads to by then.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/entry_failures.hpp"
#include "install/entry_times.hpp"
#include "install/entry_writers.hpp"
#include "install/place_making.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::IoError;
using vanto::Result;
using vanto::UniqueFd;

// Writes all of `bytes` at `offset`; 0 or the error number.
int write_all(int fd, std::string_view bytes, std::uint64_t offset) {
  // pwrite may take only part of the bytes: if 4 of 10 bytes at offset 100 are written, the next
  // round writes 6 at 104.
  while (!bytes.empty()) {
    ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // No progress without an error number would repeat the loop forever, so it becomes an error.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return 0;
}

// The entry's data into `fd`, then the length of a sparse file whose end is a hole. Fails
// with the cause of the "failed to unpack" failure.
Result<void, IoError> write_data(int fd, vanto::tar::Reader& reader, std::uint64_t size) {
  std::uint64_t end = 0;
  for (;;) {
    auto piece = reader.read_data();
    if (!piece) return Err(std::move(piece).error());
    if (piece->bytes.empty()) break;
    if (int code = write_all(fd, piece->bytes, piece->offset); code != 0)
      return Err(IoError::from_errno(code));
    // Gaps between pieces are never written, so they read as zeros. With one piece of 512 bytes at
    // offset 0 and a size of 4096, `end` stays 512 and ftruncate adds the rest.
    end = std::max(end, piece->offset + piece->bytes.size());
  }
  if (reader.data_left() != 0) return Err(short_file_failure());
  if (end < size && ftruncate(fd, static_cast<off_t>(size)) != 0)
    return Err(IoError::last_os_error());
  return {};
}

}  // namespace

Result<void, IoError> write_file(ExtractTree& tree, vanto::tar::Reader& reader,
                                 const vanto::tar::Entry& entry, const EntryPlace& place) {
  auto target = [&] { return tree.shown(place.relative); };
  // The extract folder itself is a folder in the file's way.
  if (place.is_folder_itself())
    return Err(unpack_failure(entry.path, target(), IoError::from_errno(EEXIST)));
  auto parent = tree.folder(place.parent(), entry.path);
  if (!parent) return Err(std::move(parent).error());

  const std::string name(place.name());
  UniqueFd file;
  // O_EXCL makes openat refuse a name that exists, links included, so nothing already there is
  // opened and written through.
  int code = make_replacing(*parent, name.c_str(), [&] {
    file.reset(
        openat(*parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    return file ? 0 : errno;
  });
  if (code != 0) return Err(unpack_failure(entry.path, target(), IoError::from_errno(code)));
  if (auto written = write_data(file.get(), reader, entry.size); !written)
    return Err(unpack_failure(entry.path, target(), std::move(written).error()));

  // This must come after the data, since each write sets the modification time to now.
  if (auto times = entry_times(entry.mtime); times && futimens(file.get(), times->times) != 0)
    return Err(mtime_failure(target(), errno));
  // The mode given to openat is cut by the umask; fchmod is not. The mask keeps only the
  // permission bits: 04755 becomes 0755.
  if (fchmod(file.get(), entry.mode & 0777) != 0)
    return Err(permissions_failure(entry.mode, target(), errno));
  return {};
}

}  // namespace vanto_updater
