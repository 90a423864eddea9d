#pragma once

// The built updater: the configuration plus everything derived from the machine it runs on.
// It is not changed after it is built.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "check/update.hpp"
#include "config/config.hpp"
#include "core/duration.hpp"
#include "core/result.hpp"
#include "error/error.hpp"
#include "http/header_map.hpp"
#include "semver/version.hpp"

namespace vanto_updater {

struct RemoteRelease;

// Decides whether a release is an update, in place of the version order.
using VersionComparator = std::function<bool(vanto::semver::Version current, RemoteRelease)>;

struct Updater {
  vanto::http::HeaderMap headers;
  Config config;
  std::string target;                  // put into "{{target}}"
  std::string platform_key;            // looked up among the manifest's platforms
  std::filesystem::path extract_path;  // the application bundle that an install replaces
  std::optional<vanto::Duration> timeout;
  vanto::semver::Version current_version;
  std::string arch;                      // put into "{{arch}}"
  VersionComparator version_comparator;  // empty when absent

  // Asks the endpoints in order for the release manifest and returns the update it describes
  // when that release is newer than current_version, or nothing when it is not or an endpoint
  // answers 204. Fails with UrlParse, Request, Serialization, ReleaseNotFound or
  // TargetNotFound.
  vanto::Result<std::optional<Update>, Error> check() const;
};

}  // namespace vanto_updater
