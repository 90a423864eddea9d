/*
 * Turns an archive path into a place below the extract folder, and splits such a place into its
 * folder and name. Splitting at the last "/" is enough because the mapping joins components with
 * single slashes and leaves none at the end.
 */
#include "install/entry_path.hpp"

namespace vanto_updater {

std::string_view EntryPlace::parent() const {
  std::size_t slash = relative.rfind('/');
  return slash == std::string::npos ? std::string_view()
                                    : std::string_view(relative).substr(0, slash);
}

std::string_view EntryPlace::name() const {
  std::size_t slash = relative.rfind('/');
  return std::string_view(relative).substr(slash == std::string::npos ? 0 : slash + 1);
}

std::optional<EntryPlace> map_entry_path(std::string_view path) {
  // The system ends a name at a NUL: "..\0x" would be "..".
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  EntryPlace place;
  // The first component: the root, a leading ".", or the first name.
  bool first_dropped = false;
  if (path.starts_with('/')) {
    first_dropped = true;
  } else if (path == "." || path.starts_with("./")) {
    first_dropped = true;
    // What is left is empty or starts with "/", whose empty component the loop skips.
    path.remove_prefix(1);
  }
  while (!path.empty()) {
    std::size_t end = path.find('/');
    std::string_view component = path.substr(0, end);
    path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    if (component.empty() || component == ".") continue;
    // Comes before the ".." check, so "../x" maps to "x" while "app/../x" is refused.
    if (!first_dropped) {
      first_dropped = true;
      continue;
    }
    if (component == "..") return std::nullopt;
    if (!place.relative.empty()) place.relative += '/';
    place.relative += component;
  }
  return place;
}

}  // namespace vanto_updater
