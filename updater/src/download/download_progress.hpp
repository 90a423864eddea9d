#pragma once

// The reader that the package body is read through: it reports every successful read.

#include <cstdint>
#include <optional>
#include <span>

#include "check/update.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"
#include "http/response.hpp"

namespace vanto_updater {

struct DownloadProgress {
  std::optional<std::uint64_t> content_length;
  vanto::http::Response inner;
  ChunkCallback chunk_callback;  // empty when no progress is reported

  // Reads the next piece of the body into `buffer`; 0 at its end. After a successful read the
  // callback gets its size and content_length; a failed read reports nothing.
  vanto::Result<std::size_t, vanto::IoError> read(std::span<char> buffer);
};

}  // namespace vanto_updater
