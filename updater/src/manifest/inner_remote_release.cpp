#include "manifest/inner_remote_release.hpp"

#include <iterator>
#include <optional>
#include <string_view>

#include "json/describe.hpp"
#include "manifest/field_readers.hpp"
#include "manifest/parse_version.hpp"
#include "manifest/platform_entries.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::json::JsonError;
using vanto::json::Value;
namespace cs = custom_serialization;

enum class Field { Version, Notes, PubDate, Platforms, Url, Signature, Format };

// The order of the positional form.
constexpr Field POSITIONAL_ORDER[] = {Field::Version,   Field::Notes, Field::PubDate,
                                      Field::Platforms, Field::Url,   Field::Signature,
                                      Field::Format};

// The fields as they are filled in; the version may still be missing.
struct Fields {
  std::optional<vanto::semver::Version> version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::optional<PlatformMap> platforms;
  std::optional<vanto::url::Url> url;
  std::optional<std::string> signature;
  std::optional<UpdateFormat> format;
};

template <class T>
vanto::Result<void, JsonError> store(ReadResult<T> read, std::optional<T>& field) {
  if (!read) return Err(std::move(read).error());
  field = std::move(*read);
  return {};
}

// Converts one member or element into its field. Null counts as absent except for the
// version, which must be a string.
vanto::Result<void, JsonError> convert(Field field, const Value& value, Fields& fields) {
  if (value.is_null() && field != Field::Version) return {};
  switch (field) {
    case Field::Version:
      return store(cs::parse_version(value), fields.version);
    case Field::Notes:
      return store(cs::read_text(value), fields.notes);
    case Field::PubDate:
      return store(cs::read_text(value), fields.pub_date);
    case Field::Platforms:
      return store(cs::platforms_from_json(value), fields.platforms);
    case Field::Url:
      return store(cs::read_url(value), fields.url);
    case Field::Signature:
      return store(cs::read_text(value), fields.signature);
    case Field::Format:
      return store(update_format_from_json(value), fields.format);
  }
  return {};
}

// The field a top-level key names; none for keys that are skipped unseen.
std::optional<Field> field_of(std::string_view key) {
  if (key == "version" || key == "name") return Field::Version;
  if (key == "notes") return Field::Notes;
  if (key == "pub_date") return Field::PubDate;
  if (key == "platforms") return Field::Platforms;
  if (key == "url") return Field::Url;
  if (key == "signature") return Field::Signature;
  if (key == "format") return Field::Format;
  return std::nullopt;
}

InnerRemoteRelease finish(Fields fields) {
  return InnerRemoteRelease{
      .version = std::move(*fields.version),
      .notes = std::move(fields.notes),
      .pub_date = std::move(fields.pub_date),
      .platforms = std::move(fields.platforms),
      .url = std::move(fields.url),
      .signature = std::move(fields.signature),
      .format = fields.format,
  };
}

ReadResult<InnerRemoteRelease> from_object(const Value::object_t& members) {
  Fields fields;
  // std::map order: "format", "name", "notes", "platforms", "pub_date", "signature", "url",
  // "version"; the first failure in that order is the one reported.
  for (const auto& [key, member] : members) {
    const std::optional<Field> field = field_of(key);
    if (!field) continue;
    // "name" came first and filled the version: a second one is refused unseen.
    if (*field == Field::Version && fields.version) {
      return Err(JsonError("duplicate field `version`"));
    }
    auto converted = convert(*field, member, fields);
    if (!converted) return Err(std::move(converted).error());
  }
  if (!fields.version) return Err(cs::missing_field("version"));
  return finish(std::move(fields));
}

ReadResult<InnerRemoteRelease> from_array(const Value::array_t& elements) {
  constexpr std::size_t COUNT = std::size(POSITIONAL_ORDER);
  Fields fields;
  for (std::size_t i = 0; i < COUNT; ++i) {
    // Elements before the first missing one are converted, and their failure comes first.
    if (i == elements.size()) {
      return Err(cs::invalid_length(i, "struct InnerRemoteRelease with 7 elements"));
    }
    auto converted = convert(POSITIONAL_ORDER[i], elements[i], fields);
    if (!converted) return Err(std::move(converted).error());
  }
  if (elements.size() > COUNT) return Err(cs::invalid_length(elements.size(), cs::FEWER_ELEMENTS));
  return finish(std::move(fields));
}

}  // namespace

ReadResult<InnerRemoteRelease> InnerRemoteRelease::from_json(const Value& value) {
  if (value.is_object()) return from_object(value.get_ref<const Value::object_t&>());
  if (value.is_array()) return from_array(value.get_ref<const Value::array_t&>());
  return Err(JsonError(vanto::json::invalid_type(value, "struct InnerRemoteRelease")));
}

}  // namespace vanto_updater
