/*
 * Reads one platform's URL, signature and format from either an object or an array. Both forms run
 * the same three field readers, which fill a shared set of optionals, and the record is built only
 * once all three hold a value. The first failure ends the reading, so the order in which fields
 * are converted decides which message the caller gets.
 */
#include "manifest/release_manifest_platform.hpp"

#include <optional>
#include <string_view>

#include "json/describe.hpp"
#include "manifest/field_readers.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::json::JsonError;
using vanto::json::Value;
namespace cs = custom_serialization;

// The three fields as they are filled in.
struct Fields {
  // Empty until its reader succeeds, which is how the object form tells a missing member.
  std::optional<vanto::url::Url> url;
  std::optional<std::string> signature;
  std::optional<UpdateFormat> format;
};

vanto::Result<void, JsonError> read_url(const Value& value, Fields& fields) {
  auto url = cs::read_url(value);
  if (!url) return Err(std::move(url).error());
  fields.url = std::move(*url);
  return {};
}

vanto::Result<void, JsonError> read_signature(const Value& value, Fields& fields) {
  auto signature = cs::read_text(value);
  if (!signature) return Err(std::move(signature).error());
  fields.signature = std::move(*signature);
  return {};
}

vanto::Result<void, JsonError> read_format(const Value& value, Fields& fields) {
  auto format = update_format_from_json(value);
  if (!format) return Err(std::move(format).error());
  fields.format = *format;
  return {};
}

ReadResult<ReleaseManifestPlatform> from_object(const Value::object_t& members) {
  Fields fields;
  // std::map order: "format", "signature", "url".
  for (const auto& [key, member] : members) {
    // Starts as success, so a key that matches no branch is skipped.
    vanto::Result<void, JsonError> read;
    if (key == "format") {
      read = read_format(member, fields);
    } else if (key == "signature") {
      read = read_signature(member, fields);
    } else if (key == "url") {
      read = read_url(member, fields);
    }
    if (!read) return Err(std::move(read).error());
  }
  // Checked after the loop, so a bad member is reported before a missing one: {"signature": 5}
  // fails on the type of 5, not on the absent url.
  if (!fields.url) return Err(cs::missing_field("url"));
  if (!fields.signature) return Err(cs::missing_field("signature"));
  if (!fields.format) return Err(cs::missing_field("format"));
  return ReleaseManifestPlatform{std::move(*fields.url), std::move(*fields.signature),
                                 *fields.format};
}

ReadResult<ReleaseManifestPlatform> from_array(const Value::array_t& elements) {
  using Reader = vanto::Result<void, JsonError> (*)(const Value&, Fields&);
  // The table's order is the array format itself: url, signature, format. Reordering it changes
  // which element fills which field.
  constexpr Reader IN_ORDER[] = {read_url, read_signature, read_format};
  constexpr std::size_t COUNT = std::size(IN_ORDER);
  Fields fields;
  for (std::size_t i = 0; i < COUNT; ++i) {
    // Elements before the first missing one are converted, and their failure comes first.
    if (i == elements.size()) {
      return Err(cs::invalid_length(i, "struct ReleaseManifestPlatform with 3 elements"));
    }
    auto read = IN_ORDER[i](elements[i], fields);
    if (!read) return Err(std::move(read).error());
  }
  // A surplus is refused only after the first three elements convert, so four elements with a bad
  // URL in front report the URL.
  if (elements.size() > COUNT) return Err(cs::invalid_length(elements.size(), cs::FEWER_ELEMENTS));
  // The loop ran each reader to success, so no optional is empty here.
  return ReleaseManifestPlatform{std::move(*fields.url), std::move(*fields.signature),
                                 *fields.format};
}

}  // namespace

ReadResult<ReleaseManifestPlatform> ReleaseManifestPlatform::from_json(const Value& value) {
  if (value.is_object()) return from_object(value.get_ref<const Value::object_t&>());
  if (value.is_array()) return from_array(value.get_ref<const Value::array_t&>());
  return Err(JsonError(vanto::json::invalid_type(value, "struct ReleaseManifestPlatform")));
}

}  // namespace vanto_updater
