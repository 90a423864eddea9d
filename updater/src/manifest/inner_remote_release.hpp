#pragma once

// The release manifest as first read, member by member, before its parts are joined.

#include <optional>
#include <string>

#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "manifest/release_manifest_platform.hpp"
#include "manifest/update_format.hpp"
#include "semver/version.hpp"
#include "url/url.hpp"

namespace vanto_updater {

// The fields in the order of the positional form.
struct InnerRemoteRelease {
  vanto::semver::Version version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;  // not yet parsed
  std::optional<PlatformMap> platforms;
  std::optional<vanto::url::Url> url;
  std::optional<std::string> signature;
  std::optional<UpdateFormat> format;

  // An object, its members converted in ascending key order (null counting as absent except
  // for "version" and "name"; unknown keys skipped), or an array of the seven values in field
  // order. Fails with the first conversion failure, "duplicate field `version`" (both "name"
  // and "version"), "missing field `version`" (after every member), "invalid length {},
  // expected {}" (an array not of seven), or the invalid-type message ("struct
  // InnerRemoteRelease") for any other value.
  static ReadResult<InnerRemoteRelease> from_json(const vanto::json::Value& value);
};

}  // namespace vanto_updater
