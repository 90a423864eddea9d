/*
 * Turns a version parse failure into text. message() picks a sentence by kind and puts in the
 * part's name and, for the two character kinds, the quoted character; debug_text() wraps that same
 * sentence, so the two cannot drift apart.
 */
#include "semver/parse_error.hpp"

#include <string_view>

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto::semver {
namespace {

// These names are set into the middle of sentences, so they start in lower case and carry no
// article.
std::string_view part_name(ParseError::Part part) {
  switch (part) {
    case ParseError::Part::Major:
      return "major version number";
    case ParseError::Part::Minor:
      return "minor version number";
    case ParseError::Part::Patch:
      return "patch version number";
    case ParseError::Part::PreRelease:
      return "pre-release identifier";
    case ParseError::Part::Build:
      return "build metadata";
  }
  return "";
}

}  // namespace

std::string ParseError::message() const {
  std::string part(part_name(part_));
  switch (kind_) {
    case Kind::Empty:
      return "empty string, expected a semver version";
    case Kind::UnexpectedEnd:
      return "unexpected end of input while parsing " + part;
    case Kind::UnexpectedChar:
      return "unexpected character " + quote_char(character_) + " while parsing " + part;
    case Kind::UnexpectedCharAfter:
      return "unexpected character " + quote_char(character_) + " after " + part;
    case Kind::LeadingZero:
      return "invalid leading zero in " + part;
    case Kind::Overflow:
      // The number is the largest std::uint64_t, the type of the three version fields, and must
      // change with it.
      return "value of " + part + " exceeds 18446744073709551615";
    case Kind::EmptySegment:
      return "empty identifier segment in " + part;
  }
  return "";
}

std::string ParseError::debug_text(DebugStyle style) const {
  return DebugTuple("Error", style).field(quote(message())).finish();
}

}  // namespace vanto::semver
