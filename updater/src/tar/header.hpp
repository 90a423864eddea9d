#pragma once

// One 512-byte tar header block: where its fields lie in the ustar, GNU and pre-POSIX layouts,
// its checksum, and which of those layouts it is.

#include <array>
#include <cstddef>
#include <string_view>

namespace vanto::tar {

inline constexpr std::size_t BLOCK = 512;
using Block = std::array<char, BLOCK>;

// A field of the header: its offset and length.
struct Field {
  std::size_t offset;
  std::size_t length;
};

namespace field {
inline constexpr Field NAME{0, 100};
inline constexpr Field MODE{100, 8};
inline constexpr Field SIZE{124, 12};
inline constexpr Field MTIME{136, 12};
inline constexpr Field CHECKSUM{148, 8};
inline constexpr Field TYPE_FLAG{156, 1};
inline constexpr Field LINK_NAME{157, 100};
inline constexpr Field MAGIC{257, 6};
inline constexpr Field VERSION{263, 2};
inline constexpr Field PREFIX{345, 155};  // ustar only; GNU keeps other fields there
// GNU's sparse header ('S'): four map entries, a flag saying extension blocks follow, and the
// file's full length.
inline constexpr Field GNU_SPARSE{386, 96};
inline constexpr Field GNU_IS_EXTENDED{482, 1};
inline constexpr Field GNU_REAL_SIZE{483, 12};
// A sparse extension block: 21 map entries and its own extension flag.
inline constexpr Field EXTENSION_SPARSE{0, 504};
inline constexpr Field EXTENSION_IS_EXTENDED{504, 1};
}  // namespace field

// A map entry of a GNU sparse header: the data's offset in the file, and its length.
inline constexpr std::size_t SPARSE_ENTRY = 24;
inline constexpr std::size_t SPARSE_NUMBER = 12;

// The bytes of `f` in `block`.
inline std::string_view bytes(const Block& block, Field f) {
  return {block.data() + f.offset, f.length};
}

// The bytes of `f` up to its first NUL: a name field as text.
std::string_view text(const Block& block, Field f);

// Whether every byte of `block` is 0: the end of the archive.
bool is_zero(const Block& block);

// Whether the checksum field holds the sum of the block's bytes with that field counted as
// spaces, summed as unsigned bytes (POSIX) or as signed ones (some old writers).
bool checksum_matches(const Block& block);

// Whether the block is a POSIX ustar header: magic "ustar" and NUL, version "00". GNU's
// "ustar  " magic and pre-POSIX headers are not.
bool is_ustar(const Block& block);

}  // namespace vanto::tar
