/*
 * Judges a bundle's path as text: one function tests the extension of the last component, the
 * other gives the folder above it. Both hand a refusal back as a failure value with a fixed
 * message.
 */
#include "install/location_checks.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "current_exe/lexical_parent.hpp"

namespace install {
namespace {

// The last component of `path`, trailing separators aside; empty for the root or "".
std::string_view last_component(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return {};
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

vanto::Result<void, vanto::MessageFailure> check_bundle_name(const std::filesystem::path& bundle) {
  const std::string_view name = last_component(bundle.native());
  const std::size_t dot = name.rfind('.');
  // "..app" has its last full stop at index 1 and passes; ".app" has it at index 0 and fails.
  // Without the npos test a bare "app" would pass, as npos + 1 wraps to 0.
  const bool named_app = dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "app";
  if (!named_app)
    return vanto::Err(vanto::MessageFailure("Only works from the bundled quillo.app."));
  return {};
}

vanto::Result<std::filesystem::path, vanto::MessageFailure> bundle_folder(
    const std::filesystem::path& bundle) {
  std::optional<std::string> folder = vanto::lexical_parent(bundle.native());
  if (!folder) return vanto::Err(vanto::MessageFailure("Can't find quillo."));
  return std::filesystem::path(std::move(*folder));
}

}  // namespace install
