/*
 * Collects the data runs of a sparse file from raw map bytes and checks the finished list against
 * the stored and full sizes. add_sparse_entries() appends, so it can be called for one block of
 * the map after another; check_sparse_map() comes after the last.
 */
#include "tar/sparse_map.hpp"

#include "tar/header.hpp"
#include "tar/numbers.hpp"

namespace vanto::tar {
IoError invalid_sparse_map() { return {IoErrorKind::InvalidData, "invalid sparse map"}; }

Result<void, IoError> add_sparse_entries(std::string_view area,
                                         std::vector<SparseSegment>& segments) {
  for (; area.size() >= SPARSE_ENTRY; area.remove_prefix(SPARSE_ENTRY)) {
    std::string_view offset = area.substr(0, SPARSE_NUMBER);
    std::string_view length = area.substr(SPARSE_NUMBER, SPARSE_NUMBER);
    if (length.front() == '\0') break;  // GNU tar's end of the list
    auto at = parse_number(offset);
    auto n = parse_number(length);
    if (!at || !n) return Err(invalid_sparse_map());
    if (*n != 0) segments.push_back({*at, *n});
  }
  return {};
}

Result<void, IoError> check_sparse_map(const std::vector<SparseSegment>& segments,
                                       std::uint64_t stored, std::uint64_t real_size) {
  std::uint64_t total = 0;
  for (const SparseSegment& s : segments) {
    // Comparing the length with what is left after the offset avoids the sum of the two, which
    // could overflow.
    if (s.offset > real_size || s.length > real_size - s.offset) return Err(invalid_sparse_map());
    // total never passes stored, so this subtraction cannot wrap.
    if (s.length > stored - total) return Err(invalid_sparse_map());
    total += s.length;
  }
  if (total != stored) return Err(invalid_sparse_map());
  return {};
}

}  // namespace vanto::tar
