// Fuzz entry for the manifest reader: any JSON text either reads into a release whose lookups
// agree with its data, or fails with a message and no text position.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "json/parse.hpp"
#include "manifest/remote_release.hpp"

namespace {

using vanto_updater::RemoteRelease;
using vanto_updater::RemoteReleaseData;

// Every lookup of `key` finds the package `find` gives, or fails with TargetNotFound for it.
void check_lookups(const RemoteRelease& release, std::string_view key) {
  const vanto_updater::ReleaseManifestPlatform* platform = release.data.find(key);
  auto url = release.download_url(key);
  auto signature = release.signature(key);
  auto format = release.format(key);
  if (platform) {
    if (!url || !(*url == platform->url) || !signature || *signature != platform->signature ||
        !format || *format != platform->format) {
      std::abort();
    }
    return;
  }
  if (url || signature || format) std::abort();
  if (url.error().kind() != vanto_updater::Error::Kind::TargetNotFound) std::abort();
  if (!url.error().text() || *url.error().text() != key) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = vanto::json::parse(text);
  if (!value) return 0;
  auto release = RemoteRelease::from_json(*value);
  if (!release) {
    if (release.error().line() != 0 || release.error().message().empty()) std::abort();
    return 0;
  }

  const RemoteRelease copy = *release;
  if (!(copy == *release)) std::abort();
  check_lookups(copy, "macos-x86_64");
  check_lookups(copy, "");
  if (const auto* per_platform = std::get_if<RemoteReleaseData::PerPlatform>(&copy.data.value)) {
    for (const auto& [key, platform] : per_platform->platforms) {
      if (!copy.data.find(key)) std::abort();
      check_lookups(copy, key);
    }
  } else if (!copy.data.find("any key")) {
    std::abort();
  }
  return 0;
}
