/*
 * Forwards a read to the response, then reports it before the caller sees its result.
 */
#include "download/download_progress.hpp"

namespace vanto_updater {

vanto::Result<std::size_t, vanto::IoError> DownloadProgress::read(std::span<char> buffer) {
  auto read = inner.read(buffer);
  if (read && chunk_callback) chunk_callback(*read, content_length);
  return read;
}

}  // namespace vanto_updater
