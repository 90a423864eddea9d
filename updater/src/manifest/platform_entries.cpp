/*
 * Builds the platform map from a JSON object, entry by entry, and gives up at the first entry that
 * fails.
 */
#include "manifest/platform_entries.hpp"

#include "json/describe.hpp"

namespace vanto_updater::custom_serialization {

ReadResult<PlatformMap> platforms_from_json(const vanto::json::Value& value) {
  using vanto::json::Value;
  if (!value.is_object()) {
    return vanto::Err(vanto::json::JsonError(vanto::json::invalid_type(value, "a map")));
  }
  PlatformMap platforms;
  for (const auto& [key, entry] : value.get_ref<const Value::object_t&>()) {
    auto platform = ReleaseManifestPlatform::from_json(entry);
    if (!platform) return vanto::Err(std::move(platform).error());
    // The source object holds each key once, so emplace meets no earlier entry that it would keep
    // instead.
    platforms.emplace(key, std::move(*platform));
  }
  return platforms;
}

}  // namespace vanto_updater::custom_serialization
