#pragma once

// Configures an updater: UpdaterBuilder(current version, config), then header() any number
// of times, then build(), each taking the builder by value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "config/updater.hpp"
#include "core/duration.hpp"
#include "core/result.hpp"
#include "error/error.hpp"
#include "http/header_map.hpp"
#include "http/types_error.hpp"
#include "semver/version.hpp"

namespace vanto_updater {

class UpdaterBuilder {
 public:
  // An empty header map and every optional setting absent. Cannot fail.
  UpdaterBuilder(vanto::semver::Version current_version, Config config);

  // Sets the request header `name` (held in lower case) to `value`, replacing what it held.
  // A name or value that is not valid in HTTP is kept as a failure that build() returns.
  UpdaterBuilder header(std::string_view name, std::string_view value) &&;
  // The target text, used as the platform key too; default TARGET_OS, key TARGET_OS-TARGET_ARCH.
  UpdaterBuilder with_target(std::string target) &&;
  // The executable path to install beside, used as given; default: the start-up record.
  UpdaterBuilder with_executable_path(std::filesystem::path path) &&;
  // The per-request timeout of every request the updater makes; default 30 seconds.
  UpdaterBuilder with_timeout(vanto::Duration timeout) &&;
  // Decides whether a release is an update, in place of the version order.
  UpdaterBuilder with_version_comparator(VersionComparator comparator) &&;

  // Derives the machine's values and returns the updater. Fails with EmptyEndpoints, Http for a
  // header set above, Io when the start-up record holds a failure, or
  // FailedToDetermineExtractPath.
  vanto::Result<Updater, Error> build() &&;

  vanto::http::HeaderMap headers;
  Config config;
  std::optional<std::filesystem::path> executable_path;
  std::optional<std::string> target;
  std::optional<vanto::Duration> timeout;
  vanto::semver::Version current_version;
  VersionComparator version_comparator;  // empty when absent

 private:
  std::optional<vanto::http::TypesError> header_error_;
};

}  // namespace vanto_updater
