/*
 * Renders a ParseError in two ways: message() as a sentence for people, debug_text() as the name
 * of the kind with its component as a quoted field. Both switch on the kind and take the
 * component's wording from component_name, so a change there shows in both texts. The component is
 * read only for the two kinds that concern one.
 */
#include "rfc3339/parse_error.hpp"

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto::rfc3339 {

std::string component_name(ParseError::Component component) {
  using C = ParseError::Component;
  switch (component) {
    case C::Year:
      return "year";
    case C::Month:
      return "month";
    case C::Day:
      return "day";
    case C::Separator:
      return "separator";
    case C::Hour:
      return "hour";
    case C::Minute:
      return "minute";
    case C::Second:
      return "second";
    case C::Subsecond:
      return "subsecond";
    case C::OffsetHour:
      return "offset hour";
    case C::OffsetMinute:
      return "offset minute";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

std::string ParseError::message() const {
  switch (kind_) {
    case Kind::InvalidLiteral:
      return "a character literal was not valid";
    case Kind::InvalidComponent:
      // A text that stops after its seconds, with no offset, gives "the 'offset hour' component
      // could not be parsed".
      return "the '" + component_name(component_) + "' component could not be parsed";
    case Kind::ComponentRange:
      // A month of 13 gives "month was not in range"; a month of 00 is reported by parse as
      // InvalidComponent instead.
      return component_name(component_) + " was not in range";
    case Kind::UnexpectedTrailingCharacters:
      return "unexpected trailing characters; the end of input was expected";
  }
  return "";
}

std::string ParseError::debug_text(DebugStyle style) const {
  switch (kind_) {
    case Kind::InvalidLiteral:
      return "InvalidLiteral";
    case Kind::InvalidComponent:
      return DebugTuple("InvalidComponent", style)
          .field(quote(component_name(component_)))
          .finish();
    case Kind::ComponentRange:
      return DebugTuple("ComponentRange", style).field(quote(component_name(component_))).finish();
    case Kind::UnexpectedTrailingCharacters:
      return "UnexpectedTrailingCharacters";
  }
  return "";
}

}  // namespace vanto::rfc3339
