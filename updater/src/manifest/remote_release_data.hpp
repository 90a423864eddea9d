#pragma once

// Where a release's packages lie: one for every platform, or one per platform key.

#include <string_view>
#include <variant>

#include "manifest/release_manifest_platform.hpp"

namespace vanto_updater {

struct RemoteReleaseData {
  // The top-level "url", "signature" and "format": one package that serves every key.
  struct Single {
    ReleaseManifestPlatform platform;
    friend bool operator==(const Single&, const Single&) = default;
  };
  // The "platforms" object: one package per platform key.
  struct PerPlatform {
    PlatformMap platforms;
    friend bool operator==(const PerPlatform&, const PerPlatform&) = default;
  };

  std::variant<Single, PerPlatform> value;

  // The package for `platform_key`: the single one whatever the key, or the entry whose key
  // equals it byte for byte; null when a per-platform release has no such entry.
  const ReleaseManifestPlatform* find(std::string_view platform_key) const;

  friend bool operator==(const RemoteReleaseData&, const RemoteReleaseData&) = default;
};

}  // namespace vanto_updater
