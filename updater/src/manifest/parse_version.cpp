/*
 * Reads a version from a JSON string by checking the type, dropping leading v letters and parsing
 * the rest.
 */
#include "manifest/parse_version.hpp"

#include <string>
#include <string_view>

#include "json/describe.hpp"

namespace vanto_updater::custom_serialization {

ReadResult<vanto::semver::Version> parse_version(const vanto::json::Value& value) {
  using vanto::Err;
  using vanto::json::JsonError;
  if (!value.is_string()) return Err(JsonError(vanto::json::invalid_type(value, "a string")));
  std::string_view text = value.get_ref<const std::string&>();
  // Tags such as "v1.2.0" are common; only the lower-case letter is taken off.
  const std::size_t digits = text.find_first_not_of('v');
  // With nothing but v letters, or no text, the search gives npos and the whole view goes: "vv"
  // leaves "", while "vv1.2.0" drops 2 and leaves "1.2.0".
  text.remove_prefix(digits == std::string_view::npos ? text.size() : digits);
  if (text.empty()) return Err(JsonError("empty string, expected a semver version"));
  auto version = vanto::semver::Version::parse(text);
  if (!version) return Err(JsonError(version.error().message()));
  return std::move(*version);
}

}  // namespace vanto_updater::custom_serialization
