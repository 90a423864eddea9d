#pragma once

// Conversions and failure texts shared by the manifest's records.

#include <cstddef>
#include <string>
#include <string_view>

#include "json/json_error.hpp"
#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "url/url.hpp"

namespace vanto_updater::custom_serialization {

// The expected text of an array longer than its record.
inline constexpr std::string_view FEWER_ELEMENTS = "fewer elements in array";

// The text of a JSON string; fails with the invalid-type message ("a string") otherwise.
ReadResult<std::string> read_text(const vanto::json::Value& value);

// The absolute URL a JSON string holds, parsed without a base. Fails with the invalid-type
// message ("a string representing an URL") for any other value, or with the URL parser's
// reason, ": " and the input quoted.
ReadResult<vanto::url::Url> read_url(const vanto::json::Value& value);

// "invalid length {count}, expected {expected}".
vanto::json::JsonError invalid_length(std::size_t count, std::string_view expected);

// "missing field `{field}`".
vanto::json::JsonError missing_field(std::string_view field);

}  // namespace vanto_updater::custom_serialization
