/*
 * Turns a parsed JSON manifest into a RemoteRelease and answers questions about it by platform
 * key. Reading runs in stages, first the members, then the date, then the choice of package data,
 * and stops at the first failure. The three lookups share RemoteReleaseData::find and return
 * copies, so their results do not depend on the release staying alive.
 */
#include "manifest/remote_release.hpp"

#include <utility>

#include "manifest/inner_remote_release.hpp"
#include "rfc3339/parse.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::json::JsonError;

// Per platform when "platforms" was given (the top-level package fields, already checked,
// are then dropped); otherwise the single package, which needs all three.
ReadResult<RemoteReleaseData> data_of(InnerRemoteRelease& inner) {
  // Being present is what counts, not having entries: an empty "platforms" object gives a release
  // in which no key is found, even beside a complete top-level package.
  if (inner.platforms) {
    // A named value: returning a temporary here, GCC 12 at -O2 warns falsely that the
    // variant's other alternative may be used uninitialized.
    RemoteReleaseData data{RemoteReleaseData::PerPlatform{std::move(*inner.platforms)}};
    return data;
  }
  // Checked in this order, so a manifest lacking all three reports only `url`.
  if (!inner.url) return Err(JsonError("the `url` field was not set on the updater response"));
  if (!inner.signature) {
    return Err(JsonError("the `signature` field was not set on the updater response"));
  }
  if (!inner.format)
    return Err(JsonError("the `format` field was not set on the updater response"));
  return RemoteReleaseData{RemoteReleaseData::Single{
      ReleaseManifestPlatform{std::move(*inner.url), std::move(*inner.signature), *inner.format}}};
}

}  // namespace

ReadResult<RemoteRelease> RemoteRelease::from_json(const vanto::json::Value& value) {
  auto inner = InnerRemoteRelease::from_json(value);
  if (!inner) return Err(std::move(inner).error());

  std::optional<vanto::rfc3339::DateTime> pub_date;
  // A missing date is fine, but one that cannot be parsed fails the whole release.
  if (inner->pub_date) {
    auto parsed = vanto::rfc3339::parse(*inner->pub_date);
    if (!parsed) return Err(JsonError("invalid value for `pub_date`: " + parsed.error().message()));
    pub_date = *parsed;
  }

  // Moves the package fields out of inner, which must not be read for them afterwards; version and
  // notes are still intact for the return below.
  auto data = data_of(*inner);
  if (!data) return Err(std::move(data).error());
  return RemoteRelease{
      .version = std::move(inner->version),
      .notes = std::move(inner->notes),
      .pub_date = pub_date,
      .data = std::move(*data),
  };
}

vanto::Result<vanto::url::Url, Error> RemoteRelease::download_url(
    std::string_view platform_key) const {
  const ReleaseManifestPlatform* platform = data.find(platform_key);
  if (!platform) return Err(Error::target_not_found(std::string(platform_key)));
  return platform->url;
}

vanto::Result<std::string, Error> RemoteRelease::signature(std::string_view platform_key) const {
  const ReleaseManifestPlatform* platform = data.find(platform_key);
  if (!platform) return Err(Error::target_not_found(std::string(platform_key)));
  return platform->signature;
}

vanto::Result<UpdateFormat, Error> RemoteRelease::format(std::string_view platform_key) const {
  const ReleaseManifestPlatform* platform = data.find(platform_key);
  if (!platform) return Err(Error::target_not_found(std::string(platform_key)));
  return platform->format;
}

}  // namespace vanto_updater
