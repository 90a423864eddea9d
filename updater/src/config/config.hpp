#pragma once

// The updater's fixed configuration.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "url/url.hpp"

namespace vanto_updater {

// A further section carried along unchanged wherever the configuration goes; nothing in this
// system reads it.
struct InstallerOptions {
  std::optional<std::vector<std::string>> arguments;
  std::uint8_t mode = 0;

  friend bool operator==(const InstallerOptions&, const InstallerOptions&) = default;
};

struct Config {
  // Asked in this order. Their text may hold "{{target}}", "{{arch}}" and
  // "{{current_version}}", which the release check replaces.
  std::vector<vanto::url::Url> endpoints;
  // The base64 text of the minisign public-key file that packages are verified with.
  std::string pubkey;
  std::optional<InstallerOptions> installer;

  friend bool operator==(const Config&, const Config&) = default;
};

}  // namespace vanto_updater
