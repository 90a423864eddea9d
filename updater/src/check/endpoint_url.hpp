#pragma once

// The text of an endpoint with its placeholders filled in.

#include <string>
#include <string_view>

#include "semver/version.hpp"

namespace vanto_updater {

// The standard text form of `version`, percent-encoded for a URL: control bytes, "+", DEL and
// every byte from 0x80 up become "%" and two upper-case hexadecimal digits.
std::string encode_version(const vanto::semver::Version& version);

// `endpoint` with every "{{current_version}}", "{{target}}" and "{{arch}}", first in their
// percent-encoded path forms and then as written, replaced in that order; each replacement
// works on the result of the one before.
std::string fill_placeholders(std::string endpoint, std::string_view encoded_version,
                              std::string_view target, std::string_view arch);

}  // namespace vanto_updater
