#pragma once

// One platform's update package as a release manifest gives it.

#include <string>
#include <unordered_map>

#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "manifest/update_format.hpp"
#include "url/url.hpp"

namespace vanto_updater {

struct ReleaseManifestPlatform {
  vanto::url::Url url;    // the package, an absolute URL
  std::string signature;  // base64 text of the minisign signature file, as written
  UpdateFormat format;

  // An entry object ("url", "signature" and "format", other members ignored) or an array of
  // exactly those three values in that order. Fails with the first member's failure in
  // ascending key order, then with "missing field `url`" / `signature` / `format`; or with
  // "invalid length {}, expected {}" for an array of another length; or with the
  // invalid-type message ("struct ReleaseManifestPlatform") for any other value.
  static ReadResult<ReleaseManifestPlatform> from_json(const vanto::json::Value& value);

  friend bool operator==(const ReleaseManifestPlatform&, const ReleaseManifestPlatform&) = default;
};

// The entries of a per-platform manifest by platform key; only looked up, never iterated.
using PlatformMap = std::unordered_map<std::string, ReleaseManifestPlatform>;

}  // namespace vanto_updater
