#pragma once

// What the manifest tests share: JSON values and URLs from texts, and the format failure.

#include <gtest/gtest.h>

#include <string_view>

#include "json/parse.hpp"
#include "url/url.hpp"

namespace vanto_updater::manifest_testing {

inline constexpr std::string_view UNKNOWN_FORMAT =
    "Unkown updater format, expected one of 'nsis', 'wix', 'app' or 'appimage'";

// The JSON value of `text`; null, with a test failure, when it is no JSON.
inline vanto::json::Value json(std::string_view text) {
  auto value = vanto::json::parse(text);
  if (!value) {
    ADD_FAILURE() << "not JSON: " << text;
    return nullptr;
  }
  return std::move(*value);
}

// The URL of a text known to parse.
inline vanto::url::Url url(std::string_view text) { return *vanto::url::Url::parse(text); }

}  // namespace vanto_updater::manifest_testing
