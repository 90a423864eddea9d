/*
 * Puts a JSON value into words for wrong-type messages: scalars are shown with their content,
 * containers by kind alone, so the text stays short however large the value is.
 */
#include "json/describe.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "core/escape.hpp"

namespace vanto::json {
namespace {

// The shortest text that reads back as the same double, kept recognisable as floating point.
std::string shortest(double number) {
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // `ec` needs no check.
  std::array<char, 64> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  std::string text(buffer.data(), end);
  // 100.0 comes out as "100" and gains ".0"; 1e5 comes out as "1e+05" and stays. Infinity and NaN
  // are left alone.
  if (std::isfinite(number) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe(const Value& value) {
  using Type = Value::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_integer:
      return "integer `" + std::to_string(value.get<Value::number_integer_t>()) + "`";
    // Kept apart from the signed case because values above 9223372036854775807 do not fit the
    // signed type.
    case Type::number_unsigned:
      return "integer `" + std::to_string(value.get<Value::number_unsigned_t>()) + "`";
    case Type::number_float:
      return "floating point `" + shortest(value.get<Value::number_float_t>()) + "`";
    case Type::string:
      return "string " + quote(value.get_ref<const Value::string_t&>());
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:  // never made from JSON text
      return "byte array";
    case Type::discarded:
      break;
  }
  return "discarded value";
}

std::string invalid_type(const Value& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

}  // namespace vanto::json
