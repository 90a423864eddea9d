/*
 * Gathers settings through chained calls on an expiring builder and turns them into an Updater.
 * Each chained call changes this builder and hands it on by move, so the object it was called on
 * must not be used again unless it is assigned the result. A bad header does not break the chain:
 * its failure waits in header_error_ until build() looks at it. build() checks the endpoints, then
 * the headers, then the executable path, and moves the settings into the Updater only when all
 * three hold.
 */
#include "config/updater_builder.hpp"

#include "config/build_target.hpp"
#include "core/escape.hpp"
#include "current_exe/current_exe.hpp"
#include "current_exe/lexical_parent.hpp"
#include "http/header_syntax.hpp"

namespace vanto_updater {
namespace {

// The folder of the application bundle that holds `executable`: the executable's folder, or,
// inside a bundle's Contents/MacOS, the bundle two levels above it.
std::optional<std::filesystem::path> install_location(const std::filesystem::path& executable) {
  std::optional<std::string> folder = vanto::lexical_parent(executable.native());
  if (!folder) return std::nullopt;
  // The lossy text serves the search alone; the paths returned keep their original bytes. For
  // /Applications/quillo.app/Contents/MacOS/quillo the folder matches, and two more steps up give
  // /Applications/quillo.app.
  if (vanto::lossy_utf8(*folder).find("Contents/MacOS") == std::string::npos) return *folder;
  std::optional<std::string> contents = vanto::lexical_parent(*folder);
  if (!contents) return std::nullopt;
  std::optional<std::string> bundle = vanto::lexical_parent(*contents);
  if (!bundle) return std::nullopt;
  return *bundle;
}

}  // namespace

UpdaterBuilder::UpdaterBuilder(vanto::semver::Version current_version, Config config)
    : config(std::move(config)), current_version(std::move(current_version)) {}

UpdaterBuilder UpdaterBuilder::header(std::string_view name, std::string_view value) && {
  if (auto valid = vanto::http::check_header_name(name); !valid) {
    // The first bad header wins, so later ones leave the stored failure as it is.
    if (!header_error_) header_error_ = std::move(valid).error();
  } else if (auto valid_value = vanto::http::check_header_value(value); !valid_value) {
    if (!header_error_) header_error_ = std::move(valid_value).error();
  } else {
    headers.insert(name, std::string(value));
  }
  return std::move(*this);
}

UpdaterBuilder UpdaterBuilder::with_target(std::string text) && {
  target = std::move(text);
  return std::move(*this);
}

UpdaterBuilder UpdaterBuilder::with_executable_path(std::filesystem::path path) && {
  executable_path = std::move(path);
  return std::move(*this);
}

UpdaterBuilder UpdaterBuilder::with_timeout(vanto::Duration duration) && {
  timeout = duration;
  return std::move(*this);
}

UpdaterBuilder UpdaterBuilder::with_version_comparator(VersionComparator comparator) && {
  version_comparator = std::move(comparator);
  return std::move(*this);
}

vanto::Result<Updater, Error> UpdaterBuilder::build() && {
  if (config.endpoints.empty()) return vanto::Err(Error::empty_endpoints());
  if (header_error_) return vanto::Err(Error(std::move(*header_error_)));

  std::string arch(TARGET_ARCH);
  std::string target_text = target ? *target : std::string(TARGET_OS);
  // A custom target stands alone as the key, without the architecture: "custom" stays "custom",
  // while the default gives "macos-x86_64".
  std::string platform_key = target ? *target : target_text + "-" + arch;

  std::filesystem::path executable;
  if (executable_path) {
    executable = std::move(*executable_path);
  } else {
    // The record is consulted only when no path was given, so its failure cannot affect a caller
    // who set one.
    auto recorded = vanto_utils::current_exe::current_exe();
    if (!recorded) return vanto::Err(Error(std::move(recorded).error()));
    executable = std::move(*recorded);
  }
  std::optional<std::filesystem::path> extract_path = install_location(executable);
  if (!extract_path) return vanto::Err(Error::failed_to_determine_extract_path());

  // Designated initializers must follow the order in which Updater declares its fields.
  return Updater{
      .headers = std::move(headers),
      .config = std::move(config),
      .target = std::move(target_text),
      .platform_key = std::move(platform_key),
      .extract_path = std::move(*extract_path),
      .timeout = timeout,
      .current_version = std::move(current_version),
      .arch = std::move(arch),
      .version_comparator = std::move(version_comparator),
  };
}

}  // namespace vanto_updater
