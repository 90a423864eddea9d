#pragma once

// The kind of update package a release offers.

#include <cstdint>

#include "json/value.hpp"
#include "manifest/read_result.hpp"

namespace vanto_updater {

// One byte; the variants keep this order. Texts: "nsis", "wix", "appimage", "app".
enum class UpdateFormat : std::uint8_t {
  Nsis,
  Wix,
  AppImage,
  App,
};

// The package kind a JSON string names, in any letter case (full Unicode lower-casing).
// Fails with the invalid-type message ("a string") for anything but a string, null included,
// and with "Unkown updater format, ..." for any other text.
ReadResult<UpdateFormat> update_format_from_json(const vanto::json::Value& value);

}  // namespace vanto_updater
