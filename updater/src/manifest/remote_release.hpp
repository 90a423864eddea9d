#pragma once

// The release manifest as the release check uses it, with the lookups by platform key.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "error/error.hpp"
#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "manifest/remote_release_data.hpp"
#include "manifest/update_format.hpp"
#include "rfc3339/date_time.hpp"
#include "semver/version.hpp"
#include "url/url.hpp"

namespace vanto_updater {

// A plain value that owns all it holds; copied whole for a configured version comparator.
struct RemoteRelease {
  vanto::semver::Version version;
  std::optional<std::string> notes;
  std::optional<vanto::rfc3339::DateTime> pub_date;  // with its UTC offset as written
  RemoteReleaseData data;

  // Reads a manifest from an already parsed value: InnerRemoteRelease::from_json, then the
  // "pub_date" text ("invalid value for `pub_date`: {}"), then the data: per platform when
  // "platforms" was given, else single, failing with "the `url` field was not set on the
  // updater response" (then `signature`, then `format`) when one of the three is absent.
  static ReadResult<RemoteRelease> from_json(const vanto::json::Value& value);

  // The package URL for `platform_key`; fails with TargetNotFound carrying the key.
  vanto::Result<vanto::url::Url, Error> download_url(std::string_view platform_key) const;
  // The signature text for `platform_key`; fails with TargetNotFound carrying the key.
  vanto::Result<std::string, Error> signature(std::string_view platform_key) const;
  // The package kind for `platform_key`; fails with TargetNotFound carrying the key.
  vanto::Result<UpdateFormat, Error> format(std::string_view platform_key) const;

  friend bool operator==(const RemoteRelease&, const RemoteRelease&) = default;
};

}  // namespace vanto_updater
