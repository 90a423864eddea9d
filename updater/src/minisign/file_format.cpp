/*
 * Cuts text into line views and decodes one line to bytes of a required size. The views point into
 * the caller's text, which must outlive them.
 */
#include "minisign/file_format.hpp"

#include "base64/decode.hpp"

namespace vanto::minisign {

std::optional<std::vector<std::string_view>> split_lines(std::string_view text, std::size_t count) {
  std::vector<std::string_view> lines;
  while (lines.size() < count && !text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline `end` is npos, so the rest is the last line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  if (lines.size() != count) return std::nullopt;
  return lines;
}

std::optional<std::string> decode_line(std::string_view line, std::size_t size) {
  auto bytes = base64::decode(line);
  if (!bytes || bytes->size() != size) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace vanto::minisign
