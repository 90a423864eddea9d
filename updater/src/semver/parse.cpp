/*
 * Reads a version from left to right in one pass, without backing up. Version::parse makes a
 * Parser over the text, and version() calls the helpers in the order of the grammar; each helper
 * removes what it accepted from the front of the shared rest_. The first failure is returned at
 * once, tagged with the part being read, so the order of the calls decides which fault is
 * reported.
 */
#include <limits>

#include "core/escape.hpp"
#include "semver/version.hpp"

namespace vanto::semver {
namespace {

using Kind = ParseError::Kind;
using Part = ParseError::Part;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// ASCII only: the bytes of any other UTF-8 character fall outside these ranges and end the
// identifier.
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// The whole code point at the front of a non-empty `text`, for the messages.
char32_t first_char(std::string_view text) {
  char32_t c;
  decode_utf8(text, c);
  return c;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : rest_(text) {}

  Result<Version, ParseError> version() {
    if (rest_.empty()) return Err(ParseError(Kind::Empty, Part::Major));
    Version v;
    auto major = number(Part::Major);
    if (!major) return Err(major.error());
    if (auto dot = expect_dot(Part::Major); !dot) return Err(dot.error());
    auto minor = number(Part::Minor);
    if (!minor) return Err(minor.error());
    if (auto dot = expect_dot(Part::Minor); !dot) return Err(dot.error());
    auto patch = number(Part::Patch);
    if (!patch) return Err(patch.error());
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;

    // The part read last, so that a leftover character is reported as standing after it.
    Part last = Part::Patch;
    // The hyphen must be tried before the plus. After a plus, a hyphen is an ordinary identifier
    // character, so 1.0.0+001.0.-x has build metadata and no pre-release.
    if (take('-')) {
      auto pre = identifiers(Part::PreRelease);
      if (!pre) return Err(pre.error());
      v.pre = std::move(*pre);
      last = Part::PreRelease;
    }
    if (take('+')) {
      auto build = identifiers(Part::Build);
      if (!build) return Err(build.error());
      v.build = std::move(*build);
      last = Part::Build;
    }
    if (!rest_.empty()) return Err(ParseError(Kind::UnexpectedCharAfter, last, first_char(rest_)));
    return v;
  }

 private:
  bool take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  Result<std::uint64_t, ParseError> number(Part part) {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    std::size_t length = 0;
    for (; length < rest_.size() && is_digit(rest_[length]); ++length) {
      // The value is still 0 after one digit only if that digit was 0, so "0" passes while "00"
      // and "01" fail.
      if (length > 0 && value == 0) return Err(ParseError(Kind::LeadingZero, part));
      unsigned digit = rest_[length] - '0';
      // Tested before multiplying, since unsigned arithmetic would wrap silently. With value
      // 1844674407370955161, a next digit 5 gives the limit 1844674407370955161 and passes; a 6
      // gives 1844674407370955160 and fails.
      if (value > (MAX - digit) / 10) return Err(ParseError(Kind::Overflow, part));
      value = value * 10 + digit;
    }
    if (length == 0) {
      if (rest_.empty()) return Err(ParseError(Kind::UnexpectedEnd, part));
      return Err(ParseError(Kind::UnexpectedChar, part, first_char(rest_)));
    }
    rest_.remove_prefix(length);
    return value;
  }

  // The dot that ends `part`.
  Result<void, ParseError> expect_dot(Part part) {
    if (take('.')) return {};
    if (rest_.empty()) return Err(ParseError(Kind::UnexpectedEnd, part));
    return Err(ParseError(Kind::UnexpectedCharAfter, part, first_char(rest_)));
  }

  // Dot-separated identifiers up to the first character that belongs to none.
  Result<std::vector<std::string>, ParseError> identifiers(Part part) {
    std::vector<std::string> out;
    // The body runs at least once, so a success is never an empty list. That matters because an
    // empty list in Version means that the part is absent.
    do {
      std::size_t length = 0;
      while (length < rest_.size() && is_identifier_char(rest_[length])) ++length;
      // Covers the end of the text, a second dot and a foreign character alike: "1.2.3-",
      // "1.2.3-a..b" and "1.2.3-+b" all fail here.
      if (length == 0) return Err(ParseError(Kind::EmptySegment, part));
      std::string_view id = rest_.substr(0, length);
      bool numeric = id.find_first_not_of("0123456789") == std::string_view::npos;
      // Only purely numeric pre-release identifiers are held to this: "01" fails, but "0", "00a"
      // and a build "07" pass.
      if (part == Part::PreRelease && numeric && length > 1 && id.front() == '0') {
        return Err(ParseError(Kind::LeadingZero, part));
      }
      out.emplace_back(id);
      rest_.remove_prefix(length);
    } while (take('.'));
    return out;
  }

  // The unread tail of the caller's text, which is not owned and must outlive the parser.
  std::string_view rest_;
};

}  // namespace

Result<Version, ParseError> Version::parse(std::string_view text) { return Parser(text).version(); }

}  // namespace vanto::semver
