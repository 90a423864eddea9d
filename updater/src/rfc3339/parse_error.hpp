#pragma once

// The failure of an RFC 3339 date-time reading: what went wrong and in which component.

#include <string>

#include "core/failure.hpp"

namespace vanto::rfc3339 {

class ParseError final : public Failure {
 public:
  enum class Component {
    Year,
    Month,
    Day,
    Separator,
    Hour,
    Minute,
    Second,
    Subsecond,
    OffsetHour,
    OffsetMinute,
  };

  enum class Kind {
    InvalidLiteral,                // a hyphen or colon missing where one is due
    InvalidComponent,              // the component's digits (or byte) missing or malformed
    ComponentRange,                // the component's value out of its range
    UnexpectedTrailingCharacters,  // text after the offset
  };

  // A failure of `kind`; `component` counts for InvalidComponent and ComponentRange only.
  explicit ParseError(Kind kind, Component component = Component::Year)
      : kind_(kind), component_(component) {}

  Kind kind() const noexcept { return kind_; }
  Component component() const noexcept { return component_; }

  // The exact text shown to the user, such as "the 'hour' component could not be parsed" or
  // "day was not in range".
  std::string message() const override;

 protected:
  // The kind, with the component's name where it counts: ComponentRange("day").
  std::string debug_text(DebugStyle style) const override;

 private:
  Kind kind_;
  Component component_;
};

// "year", "month", ..., "offset hour", "offset minute".
std::string component_name(ParseError::Component component);

}  // namespace vanto::rfc3339
