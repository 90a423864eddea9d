#include "semver/version.hpp"

namespace vanto::semver {
namespace {

void append_joined(std::string& out, char lead, const std::vector<std::string>& identifiers) {
  if (identifiers.empty()) return;
  out += lead;
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    if (i > 0) out += '.';
    out += identifiers[i];
  }
}

}  // namespace

// Braces, not parentheses: some C libraries define major() and minor() as macros.
Version::Version(std::uint64_t major, std::uint64_t minor, std::uint64_t patch)
    : major{major}, minor{minor}, patch{patch} {}

std::string Version::to_string() const {
  std::string out =
      std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
  append_joined(out, '-', pre);
  append_joined(out, '+', build);
  return out;
}

}  // namespace vanto::semver
