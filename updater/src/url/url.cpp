#include "url/url.hpp"

#include "url/special_scheme.hpp"

namespace vanto::url {

std::uint32_t Url::fragment_or_end() const {
  return fragment_start_ != NONE ? fragment_start_ : static_cast<std::uint32_t>(href_.size());
}

std::uint32_t Url::query_or_end() const {
  return query_start_ != NONE ? query_start_ : fragment_or_end();
}

std::optional<std::string_view> Url::query() const {
  if (query_start_ == NONE) return std::nullopt;
  return slice(query_start_ + 1, fragment_or_end());
}

std::string_view Url::search() const {
  if (query_start_ == NONE || query_start_ + 1 == fragment_or_end()) return "";
  return slice(query_start_, fragment_or_end());
}

std::string_view Url::hash() const {
  if (fragment_start_ == NONE || fragment_start_ + 1 == href_.size()) return "";
  return slice(fragment_start_, static_cast<std::uint32_t>(href_.size()));
}

bool Url::is_special() const { return is_special_scheme(scheme()); }

std::string Url::origin() const {
  if (scheme() == "blob") {
    // A blob URL has the origin of the http(s) URL its path holds.
    Result<Url, ParseError> inner = Url::parse(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  // A file URL's origin is left to the implementation; it is opaque here.
  if (!is_special() || scheme() == "file") return "null";
  std::string out(protocol());
  out += "//";
  out += host();
  return out;
}

}  // namespace vanto::url
