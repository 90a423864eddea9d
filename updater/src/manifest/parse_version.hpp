#pragma once

// The manifest's "version" (or "name"): a semantic version behind optional letters v.

#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "semver/version.hpp"

namespace vanto_updater::custom_serialization {

// The version a JSON string holds after every leading lower-case "v" is removed. Fails with
// the invalid-type message ("a string") for any other value, null included, with "empty
// string, expected a semver version" when nothing is left, or with the version parse's message.
ReadResult<vanto::semver::Version> parse_version(const vanto::json::Value& value);

}  // namespace vanto_updater::custom_serialization
