// Builds an updater from the start-up record and prints the outcome on one line:
// "extract_path\t<path>" or "error\t<variant name>\t<message>".

#include <cstdio>
#include <string>

#include "config/updater_builder.hpp"

int main() {
  vanto_updater::Config config;
  config.endpoints.push_back(*vanto::url::Url::parse("https://example.com/update"));
  auto updater = vanto_updater::UpdaterBuilder(vanto::semver::Version(0, 0, 0), config).build();
  std::string line =
      updater ? "extract_path\t" + updater->extract_path.string()
              : "error\t" + std::string(updater.error().name()) + "\t" + updater.error().message();
  std::printf("%s\n", line.c_str());
  return 0;
}
