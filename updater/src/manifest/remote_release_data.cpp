/*
 * Finds the package for a key and returns a pointer into the data itself, which must not be used
 * after that data is gone.
 */
#include "manifest/remote_release_data.hpp"

#include <string>

namespace vanto_updater {

const ReleaseManifestPlatform* RemoteReleaseData::find(std::string_view platform_key) const {
  if (const auto* single = std::get_if<Single>(&value)) return &single->platform;
  const PlatformMap& platforms = std::get<PerPlatform>(value).platforms;
  // The map's default hash takes only a std::string, hence the copy of the key.
  auto entry = platforms.find(std::string(platform_key));
  return entry == platforms.end() ? nullptr : &entry->second;
}

}  // namespace vanto_updater
