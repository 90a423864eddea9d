/*
 * Runs `open` through vanto::process::run, passing a failed start or wait on as it came and
 * turning an unsuccessful end into an error of kind Other.
 */
#include "relaunch/open_new_instance.hpp"

#include "process/run.hpp"

namespace vanto_updater {

vanto::Result<void, vanto::IoError> open_new_instance(const std::filesystem::path& path) {
  auto status = vanto::process::run("open", {"-n", path.native(), "--args"});
  if (!status) return vanto::Err(std::move(status).error());
  if (status->success()) return {};
  return vanto::Err(
      vanto::IoError(vanto::IoErrorKind::Other, "`open` failed: " + status->to_string()));
}

}  // namespace vanto_updater
