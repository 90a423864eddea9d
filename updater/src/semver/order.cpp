#include <algorithm>

#include "semver/version.hpp"

namespace vanto::semver {
namespace {

using Identifiers = std::vector<std::string>;

bool all_digits(const std::string& id) {
  return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::strong_ordering bytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0   ? std::strong_ordering::less
         : c > 0 ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

// Numbers of any size written without leading zeros: the shorter is smaller.
std::strong_ordering numeric(std::string_view a, std::string_view b) {
  if (auto c = a.size() <=> b.size(); c != 0) return c;
  return bytes(a, b);
}

std::strong_ordering pre_release_identifier(const std::string& a, const std::string& b) {
  bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) return numeric(a, b);
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return bytes(a, b);
}

// Build identifiers may have leading zeros: compare the values, and at equal value the one
// with more zeros is greater, so that only equal texts are equal.
std::strong_ordering build_identifier(const std::string& a, const std::string& b) {
  bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    std::string_view a_value(a), b_value(b);
    a_value.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b_value.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (auto c = numeric(a_value, b_value); c != 0) return c;
    return a.size() <=> b.size();
  }
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return bytes(a, b);
}

// Pairwise from the left; when every pair is equal, the longer list is greater.
template <class Compare>
std::strong_ordering lists(const Identifiers& a, const Identifiers& b, Compare compare) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto c = compare(a[i], b[i]); c != 0) return c;
  }
  return a.size() <=> b.size();
}

}  // namespace

std::strong_ordering operator<=>(const Version& a, const Version& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release is greater than any of its pre-releases.
  if (a.pre.empty() != b.pre.empty()) {
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (auto c = lists(a.pre, b.pre, pre_release_identifier); c != 0) return c;
  // No build metadata is below any, which `lists` gives by length.
  return lists(a.build, b.build, build_identifier);
}

}  // namespace vanto::semver
