#pragma once

// Why a text is not a URL: one of eight reasons, each with the text the user sees.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/failure.hpp"

namespace vanto::url {

// A closed set; new kinds go at the end.
enum class ParseErrorKind : std::uint8_t {
  EmptyHost,
  IdnaError,
  InvalidPort,
  InvalidIpv4Address,
  InvalidIpv6Address,
  InvalidDomainCharacter,
  RelativeUrlWithoutBase,
  Overflow,
};

// The kind's name as the debug text shows it: "EmptyHost", ...
std::string_view name(ParseErrorKind kind);

class ParseError final : public Failure {
 public:
  explicit ParseError(ParseErrorKind kind) : kind_(kind) {}

  ParseErrorKind kind() const noexcept { return kind_; }
  // "empty host", "invalid port number", ...; no cause.
  std::string message() const override;

  friend bool operator==(const ParseError& a, const ParseError& b) { return a.kind_ == b.kind_; }

 protected:
  std::string debug_text(DebugStyle style) const override;

 private:
  ParseErrorKind kind_;
};

}  // namespace vanto::url
