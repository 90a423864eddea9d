#pragma once

// The "platforms" member of a manifest: platform entries by key.

#include "json/value.hpp"
#include "manifest/read_result.hpp"
#include "manifest/release_manifest_platform.hpp"

namespace vanto_updater::custom_serialization {

// Every entry of a JSON object read by ReleaseManifestPlatform::from_json, in ascending key
// order; an empty object gives an empty map. Fails with the first failing entry's message, or
// with the invalid-type message ("a map") for anything but an object.
ReadResult<PlatformMap> platforms_from_json(const vanto::json::Value& value);

}  // namespace vanto_updater::custom_serialization
