#pragma once

// The line structure shared by minisign key and signature files, read as the minisign tool
// reads it: a line ends with "\n", a "\r" just before it (or at the very end) belongs to the
// line end, the last line may lack its line end, and whatever follows the lines a file needs
// (an empty line, more text) is not read. No other white space is trimmed, so a base64 line
// with a stray blank fails to decode.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::minisign {

// The 8 bytes naming the key a signature was made with.
using KeyId = std::array<std::uint8_t, 8>;

// The first `count` lines of `text` without their line ends, or nothing when `text` has
// fewer.
std::optional<std::vector<std::string_view>> split_lines(std::string_view text, std::size_t count);

// The bytes of the canonical base64 `line`, or nothing when it does not decode to exactly
// `size` bytes.
std::optional<std::string> decode_line(std::string_view line, std::size_t size);

}  // namespace vanto::minisign
