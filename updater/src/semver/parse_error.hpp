#pragma once

// The failure of a semantic-version parse: what went wrong and in which part of the text.

#include <string>

#include "core/failure.hpp"

namespace vanto::semver {

class ParseError final : public Failure {
 public:
  // The part of the text being read when the parse stopped.
  enum class Part { Major, Minor, Patch, PreRelease, Build };

  enum class Kind {
    Empty,                // the whole text is empty
    UnexpectedEnd,        // the text ends where a number or a dot is due
    UnexpectedChar,       // a number is due and `character` stands there
    UnexpectedCharAfter,  // `character` may not follow the part
    LeadingZero,          // a number or numeric pre-release identifier starts with 0
    Overflow,             // a number above 2^64 - 1
    EmptySegment,         // an empty pre-release or build identifier
  };

  // A failure of `kind` in `part`; `character` is the one found, for the two character kinds.
  ParseError(Kind kind, Part part, char32_t character = U'\0')
      : kind_(kind), part_(part), character_(character) {}

  Kind kind() const noexcept { return kind_; }
  Part part() const noexcept { return part_; }

  // The exact text shown to the user, such as
  // "unexpected end of input while parsing minor version number".
  std::string message() const override;

 protected:
  // Error("<message>"), the message quoted.
  std::string debug_text(DebugStyle style) const override;

 private:
  Kind kind_;
  Part part_;
  char32_t character_;
};

}  // namespace vanto::semver
