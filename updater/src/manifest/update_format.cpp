#include "manifest/update_format.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "json/describe.hpp"

namespace vanto_updater {
namespace {

constexpr std::string_view UNKNOWN_FORMAT =
    "Unkown updater format, expected one of 'nsis', 'wix', 'app' or 'appimage'";

// Full Unicode lower-casing with the root locale's rules, so the result does not depend on
// the machine's language settings. None for a text ICU cannot take in one piece.
std::optional<std::string> lower_case(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  std::string lower;
  unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
  return lower;
}

}  // namespace

ReadResult<UpdateFormat> update_format_from_json(const vanto::json::Value& value) {
  using vanto::Err;
  using vanto::json::JsonError;
  if (!value.is_string()) return Err(JsonError(vanto::json::invalid_type(value, "a string")));
  const std::optional<std::string> lower = lower_case(value.get_ref<const std::string&>());
  if (lower == "nsis") return UpdateFormat::Nsis;
  if (lower == "wix") return UpdateFormat::Wix;
  if (lower == "appimage") return UpdateFormat::AppImage;
  if (lower == "app") return UpdateFormat::App;
  return Err(JsonError(std::string(UNKNOWN_FORMAT)));
}

}  // namespace vanto_updater
