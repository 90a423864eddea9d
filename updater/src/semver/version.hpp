#pragma once

// A semantic version: major, minor and patch numbers with optional pre-release and build
// identifiers, its standard text form, and a total order in which build metadata takes part.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "semver/parse_error.hpp"

namespace vanto::semver {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // Dot-separated identifiers, none when empty. Numeric ones stay text: they have no size
  // limit.
  std::vector<std::string> pre;
  std::vector<std::string> build;

  // 0.0.0.
  Version() = default;
  // major.minor.patch without pre-release or build identifiers.
  Version(std::uint64_t major, std::uint64_t minor, std::uint64_t patch);

  // Parses `text` strictly as a Semantic Versioning 2.0.0 version (no leading "v", no white
  // space); fails with the first fault found.
  static Result<Version, ParseError> parse(std::string_view text);

  // MAJOR.MINOR.PATCH, then "-" and the pre-release identifiers, then "+" and the build
  // metadata, each when present; `parse` reads it back to an equal value.
  std::string to_string() const;

  friend bool operator==(const Version&, const Version&) = default;
  // Major, minor, patch; then pre-release by Semantic Versioning precedence; then build
  // metadata, none below any (0 < 00 < 1 < 01 < 001 < 2).
  friend std::strong_ordering operator<=>(const Version& a, const Version& b);
};

}  // namespace vanto::semver
