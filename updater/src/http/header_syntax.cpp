/*
 * Checks header names and values byte by byte against two character predicates and stops at the
 * first byte that does not fit.
 */
#include "http/header_syntax.hpp"

#include <string_view>

namespace vanto::http {
namespace {

bool is_token_char(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_value_byte(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7F); }

}  // namespace

Result<void, TypesError> check_header_name(std::string_view name) {
  if (name.empty()) return Err(TypesError(TypesErrorKind::InvalidHeaderName));
  // An empty name has to be turned away before this loop, which would accept it without a single
  // check.
  for (char c : name)
    if (!is_token_char(static_cast<unsigned char>(c)))
      return Err(TypesError(TypesErrorKind::InvalidHeaderName));
  return {};
}

Result<void, TypesError> check_header_value(std::string_view value) {
  // The cast matters where char is signed: 0xFF must count as 255, not -1, to pass the 0x20 bound.
  for (char c : value)
    if (!is_value_byte(static_cast<unsigned char>(c)))
      return Err(TypesError(TypesErrorKind::InvalidHeaderValue));
  return {};
}

}  // namespace vanto::http
