/*
 * Answers both questions from one table, by exact comparison, so "HTTP" in upper case is not
 * found.
 */
#include "url/special_scheme.hpp"

namespace vanto::url {
namespace {

struct Special {
  std::string_view scheme;
  std::optional<std::uint16_t> port;
};

constexpr Special SPECIAL_SCHEMES[] = {
    {"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443},
};

const Special* find(std::string_view scheme) {
  for (const Special& s : SPECIAL_SCHEMES)
    if (s.scheme == scheme) return &s;
  return nullptr;
}

}  // namespace

bool is_special_scheme(std::string_view scheme) { return find(scheme) != nullptr; }

// "file" is found but has no port, so it gives the same answer as an unknown scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme) {
  const Special* s = find(scheme);
  return s ? s->port : std::nullopt;
}

}  // namespace vanto::url
