/*
 * Turns a JSON string into text or a URL and words the failures that the record readers share,
 * each a JsonError made from a message alone.
 */
#include "manifest/field_readers.hpp"

#include "core/escape.hpp"
#include "json/describe.hpp"

namespace vanto_updater::custom_serialization {

using vanto::Err;
using vanto::json::JsonError;

ReadResult<std::string> read_text(const vanto::json::Value& value) {
  if (!value.is_string()) return Err(JsonError(vanto::json::invalid_type(value, "a string")));
  // The string is copied out through a const reference, so the JSON value stays as it was.
  return value.get_ref<const std::string&>();
}

ReadResult<vanto::url::Url> read_url(const vanto::json::Value& value) {
  if (!value.is_string()) {
    return Err(JsonError(vanto::json::invalid_type(value, "a string representing an URL")));
  }
  const std::string& text = value.get_ref<const std::string&>();
  auto url = vanto::url::Url::parse(text);
  // The parser's reason comes first, then the rejected text in quotes, which shows which URL
  // failed.
  if (!url) return Err(JsonError(url.error().message() + ": " + vanto::quote(text)));
  return std::move(*url);
}

JsonError invalid_length(std::size_t count, std::string_view expected) {
  return JsonError("invalid length " + std::to_string(count) + ", expected " +
                   std::string(expected));
}

JsonError missing_field(std::string_view field) {
  return JsonError("missing field `" + std::string(field) + "`");
}

}  // namespace vanto_updater::custom_serialization
