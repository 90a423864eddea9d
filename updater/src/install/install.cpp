#include "check/update.hpp"
#include "install/swap_bundle.hpp"
#include "install/touch_bundle.hpp"
#include "install/unpack_package.hpp"
#include "install/working_folders.hpp"

namespace vanto_updater {

vanto::Result<void, Error> Update::install(PackageBuffer package) const {
  auto folders = WorkingFolders::create();
  if (!folders) return vanto::Err(Error(std::move(folders).error()));
  auto unpacked = unpack_package(package.view(), folders->extract.path());
  // Not needed any more: released before the swap, which may wait on the password prompt.
  package = PackageBuffer();
  if (!unpacked) return vanto::Err(Error(std::move(unpacked).error()));
  auto swapped = swap_bundle(extract_path, *folders);
  if (!swapped) return vanto::Err(Error(std::move(swapped).error()));
  touch_bundle(extract_path);
  return {};
}

}  // namespace vanto_updater
