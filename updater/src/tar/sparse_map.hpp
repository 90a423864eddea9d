#pragma once

// The map of a GNU sparse entry ('S'): entries of the header and of the extension blocks after
// it, each a file offset and a length of data stored in the archive.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto::tar {

// A run of data in a sparse file: where it lies in the file and how long it is.
struct SparseSegment {
  std::uint64_t offset;
  std::uint64_t length;
};

// "invalid sparse map" (InvalidData).
IoError invalid_sparse_map();

// Adds the map entries held in `area` (a whole number of 24-byte entries) to `segments`, up to
// the first unused one; empty runs are left out. Fails with "invalid sparse map" (InvalidData)
// for a number that cannot be read.
Result<void, IoError> add_sparse_entries(std::string_view area,
                                         std::vector<SparseSegment>& segments);

// Checks that every segment lies within `real_size` bytes and that together they hold exactly
// the `stored` bytes of the entry's data; fails with "invalid sparse map" otherwise.
Result<void, IoError> check_sparse_map(const std::vector<SparseSegment>& segments,
                                       std::uint64_t stored, std::uint64_t real_size);

}  // namespace vanto::tar
