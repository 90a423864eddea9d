#pragma once

// The `Update` record that the benchmarks hand to the engine, as a release check would make it.

#include <filesystem>
#include <string>

#include "check/update.hpp"

namespace vanto_bench {

// An update of quillo 1.0.0 to 2.0.0 whose package lies at `url` (a URL that parses), signed
// as `signature` for `public_key` (base64 texts), to be installed at `bundle`.
vanto_updater::Update update_record(const std::string& url, const std::string& public_key,
                                    const std::string& signature,
                                    const std::filesystem::path& bundle);

}  // namespace vanto_bench
