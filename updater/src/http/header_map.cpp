/*
 * Keeps names case-insensitive by passing each one through ascii_lowercase before it touches the
 * map, on insertion and lookup alike.
 */
#include "http/header_map.hpp"

namespace vanto::http {

std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  // Bytes outside A to Z stay as they are, whatever the locale.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void HeaderMap::insert(std::string_view name, std::string value) {
  headers_.insert_or_assign(ascii_lowercase(name), std::move(value));
}

bool HeaderMap::contains(std::string_view name) const {
  return headers_.contains(ascii_lowercase(name));
}

std::optional<std::string_view> HeaderMap::get(std::string_view name) const {
  auto it = headers_.find(ascii_lowercase(name));
  if (it == headers_.end()) return std::nullopt;
  // The view points into the map's own string, so replacing this header's value invalidates it.
  return it->second;
}

}  // namespace vanto::http
