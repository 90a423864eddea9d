/*
 * Cuts text out of a raw header block and tests the block for the archive's end mark, its checksum
 * and the ustar magic.
 */
#include "tar/header.hpp"

#include <algorithm>
#include <cstdint>

#include "tar/numbers.hpp"

namespace vanto::tar {

std::string_view text(const Block& block, Field f) {
  std::string_view all = bytes(block, f);
  // A field filled to its last byte has no NUL: find gives npos and substr keeps all 100 bytes of
  // such a name.
  return all.substr(0, all.find('\0'));
}

bool is_zero(const Block& block) {
  return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

bool checksum_matches(const Block& block) {
  auto stored = parse_number(bytes(block, field::CHECKSUM));
  if (!stored) return false;
  std::uint64_t unsigned_sum = 0;
  std::int64_t signed_sum = 0;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    bool in_field =
        i >= field::CHECKSUM.offset && i < field::CHECKSUM.offset + field::CHECKSUM.length;
    char c = in_field ? ' ' : block[i];
    unsigned_sum += static_cast<std::uint8_t>(c);
    // Bytes from 0x80 up make the sums differ: 0xff adds 255 to one and -1 to the other.
    signed_sum += static_cast<signed char>(c);
  }
  return *stored == unsigned_sum || static_cast<std::int64_t>(*stored) == signed_sum;
}

bool is_ustar(const Block& block) {
  // The explicit length keeps the NUL in the comparison.
  return bytes(block, field::MAGIC) == std::string_view("ustar\0", 6) &&
         bytes(block, field::VERSION) == "00";
}

}  // namespace vanto::tar
