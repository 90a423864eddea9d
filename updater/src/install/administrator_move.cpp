#include "install/administrator_move.hpp"

#include <string>

#include "install/applescript_quote.hpp"
#include "install/shell_quote.hpp"
#include "process/run.hpp"
#include "tempfile/temp_name.hpp"

namespace vanto_updater {
namespace {

// Beside the bundle, so that moving it there is a rename on its own volume: "<name>.old-"
// and six random letters or digits, a name nobody can guess to plant something under it.
std::filesystem::path aside_path(std::filesystem::path bundle) {
  if (!bundle.has_filename()) bundle = bundle.parent_path();  // a trailing "/"
  return bundle.parent_path() / vanto::draw_temp_name(bundle.filename().native() + ".old-");
}

// Exits 0 exactly when the new bundle is in place. The old one is only moved aside, never
// removed before the new one is in, and is moved back when the new one cannot be moved in.
// `mv` onto an existing folder would move into it, hence the test that the aside name is free.
std::string move_command(const std::filesystem::path& bundle,
                         const std::filesystem::path& extract_folder) {
  const std::string b = shell_quote(bundle.native());
  const std::string e = shell_quote(extract_folder.native());
  const std::string a = shell_quote(aside_path(bundle).native());
  return "test ! -e " + a + " && test ! -L " + a + " && mv -f -- " + b + " " + a +
         " || exit 1; if mv -f -- " + e + " " + b + "; then rm -rf -- " + a +
         "; exit 0; fi; mv -f -- " + a + " " + b + "; exit 1";
}

}  // namespace

vanto::Result<void, vanto::IoError> administrator_move(
    const std::filesystem::path& bundle, const std::filesystem::path& extract_folder) {
  const std::string statement = "do shell script " +
                                applescript_string(move_command(bundle, extract_folder)) +
                                " with administrator privileges";
  auto status = vanto::process::run("osascript", {"-e", statement});
  if (status && status->success()) return {};
  return vanto::Err(vanto::IoError(vanto::IoErrorKind::PermissionDenied,
                                   "Failed to move the new app into place"));
}

}  // namespace vanto_updater
