/*
 * Runs touch on the bundle and discards the outcome, failures included.
 */
#include "install/touch_bundle.hpp"

#include "process/run.hpp"

namespace vanto_updater {

void touch_bundle(const std::filesystem::path& bundle) {
  (void)vanto::process::run("touch", {bundle.native()});
}

}  // namespace vanto_updater
