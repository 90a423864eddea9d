#pragma once

// The release manifest that the release server answers the release check with.

#include <ctime>
#include <string>

namespace release_testing {

struct ReleaseDescription {
  std::string version;         // "2.0.0"
  std::string package_url;     // where the package is served
  std::string signature_file;  // the package's minisign signature file as the tool wrote it
  std::string pub_date;        // RFC 3339
};

// The manifest JSON of `release` for this build's platform key ("macos-x86_64"): version,
// notes, publication date and one platform entry with the URL, the signature (the base64
// text of the signature file) and the format "app".
std::string release_manifest(const ReleaseDescription& release);

// The platform key that the installer asks for, "macos-x86_64".
std::string platform_key();

// `time` as an RFC 3339 date-time in UTC, "2025-01-31T12:00:00Z".
std::string rfc3339_utc(std::time_t time);

}  // namespace release_testing
