/*
 * Builds the manifest as compact JSON text; the publication date goes in as given, so the caller
 * formats it first, for instance with rfc3339_utc.
 */
#include "release_testing/release_manifest.hpp"

#include <ctime>
#include <nlohmann/json.hpp>

#include "base64/encode.hpp"
#include "config/build_target.hpp"

namespace release_testing {

std::string platform_key() {
  return std::string(vanto_updater::TARGET_OS) + "-" + std::string(vanto_updater::TARGET_ARCH);
}

std::string release_manifest(const ReleaseDescription& release) {
  // A braced list made up only of pairs that start with a string becomes a JSON object, hence the
  // extra braces around the platform entry.
  const nlohmann::json manifest = {
      {"version", release.version},
      {"notes", "quillo " + release.version},
      {"pub_date", release.pub_date},
      {"platforms",
       {{platform_key(),
         {{"url", release.package_url},
          {"signature", vanto::base64::encode(release.signature_file)},
          {"format", "app"}}}}},
  };
  return manifest.dump();
}

std::string rfc3339_utc(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace release_testing
