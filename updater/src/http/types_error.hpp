#pragma once

// The failure of the HTTP header and types layer: a header name or value, a status code, a
// method or a URI that HTTP does not allow.

#include <cstdint>
#include <string>

#include "core/failure.hpp"

namespace vanto::http {

// A closed set; new kinds go at the end.
enum class TypesErrorKind : std::uint8_t {
  InvalidHeaderName,
  InvalidHeaderValue,
  InvalidStatusCode,
  InvalidMethod,
  InvalidUri,
};

class TypesError final : public Failure {
 public:
  explicit TypesError(TypesErrorKind kind) : kind_(kind) {}

  TypesErrorKind kind() const noexcept { return kind_; }
  // A plain text per kind: "invalid HTTP header name", "failed to parse header value", ...
  std::string message() const override;

 protected:
  // "InvalidHeaderName", ...
  std::string debug_text(DebugStyle style) const override;

 private:
  TypesErrorKind kind_;
};

}  // namespace vanto::http
