#pragma once

// A stream of bytes read in pieces, such as a decoder's output: what a reader of a format
// pulls its input from without knowing where it comes from.

#include <cstddef>
#include <span>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Fills the front of non-empty `out` with the next bytes and returns how many; 0 only at the
  // stream's end. Fails with the source's own I/O failure.
  virtual Result<std::size_t, IoError> read(std::span<char> out) = 0;
};

}  // namespace vanto
