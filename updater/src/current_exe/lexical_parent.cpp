#include "current_exe/lexical_parent.hpp"

#include <cstddef>
#include <vector>

namespace vanto {

std::optional<std::string> lexical_parent(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  // End offset of each component, in order.
  std::vector<std::size_t> ends;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view piece = path.substr(start, end - start);
    // A leading "." of a relative path names the current folder; elsewhere "." adds nothing.
    const bool counts = !piece.empty() && (piece != "." || (start == 0 && !absolute));
    if (counts) ends.push_back(end);
    start = end + 1;
  }
  if (ends.empty()) return std::nullopt;
  if (ends.size() == 1) return absolute ? std::string("/") : std::string();
  return std::string(path.substr(0, ends[ends.size() - 2]));
}

}  // namespace vanto
