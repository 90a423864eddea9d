#include "install/run.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "check/update.hpp"
#include "config/updater_builder.hpp"
#include "core/failure.hpp"
#include "core/message_failure.hpp"
#include "error/error.hpp"
#include "exit/exit_process.hpp"
#include "install/check_can_install.hpp"
#include "install/location_checks.hpp"
#include "install/report_progress.hpp"
#include "relaunch/open_new_instance.hpp"
#include "url/url.hpp"

namespace install {
namespace {

using vanto_updater::Error;
using vanto_updater::Update;
using vanto_updater::Updater;

// The run's error value: a failure with its causes, shown as render_chain gives it.
using ErrorChain = std::unique_ptr<vanto::Failure>;

template <class F>
ErrorChain chain(F failure) {
  return std::make_unique<F>(std::move(failure));
}

// The updater from the fixed configuration: the endpoint template parsed, version 0.0.0, the
// installer's user agent.
vanto::Result<Updater, Error> build_updater(const Settings& settings) {
  auto endpoint = vanto::url::Url::parse(settings.endpoint_template);
  if (!endpoint) return vanto::Err(Error(std::move(endpoint).error()));
  vanto_updater::Config config{
      .endpoints = {std::move(*endpoint)}, .pubkey = settings.public_key, .installer = {}};
  return vanto_updater::UpdaterBuilder(vanto::semver::Version(0, 0, 0), std::move(config))
      .header("user-agent", "quillo-installer/1.0.0")
      .build();
}

// The pending update, or "No release found." when the server has nothing newer (status 204, or
// a release not newer than 0.0.0). The updater goes as soon as the check returns.
vanto::Result<Update, ErrorChain> find_update(const Settings& settings) {
  auto updater = build_updater(settings);
  if (!updater) return vanto::Err(chain(std::move(updater).error()));
  auto update = updater->check();
  if (!update) return vanto::Err(chain(std::move(update).error()));
  if (!*update) return vanto::Err(chain(vanto::MessageFailure("No release found.")));
  return std::move(**update);
}

// The location checks in order: the bundle's name, its folder, the probe of that folder.
vanto::Result<void, vanto::MessageFailure> check_location(const Update& update) {
  if (auto named = check_bundle_name(update.extract_path); !named) return named;
  auto folder = bundle_folder(update.extract_path);
  if (!folder) return vanto::Err(std::move(folder).error());
  return check_can_install(*folder);
}

// The run after FindingLatest. Returns what ended it, once everything else it held (the
// pending update, the package) has been released; a run that starts the new copy ends the
// process instead, while the window may still be drawing.
ErrorChain install_newest(const Settings& settings, const PhaseReporter& set_phase) {
  auto update = find_update(settings);
  if (!update) return std::move(update).error();
  if (auto location = check_location(*update); !location) return chain(std::move(location).error());

  std::uint64_t downloaded = 0;
  auto package =
      update->download_extended_inner(report_progress(downloaded, set_phase, update->version));
  if (!package) return chain(std::move(package).error());

  set_phase(Installing{});
  if (auto installed = update->install(std::move(*package)); !installed)
    return chain(std::move(installed).error());
  if (auto opened = vanto_updater::open_new_instance(update->extract_path); !opened) {
    return chain(
        vanto::MessageFailure("quillo was installed but didn't start. Open it from Applications.",
                              chain(std::move(opened).error())));
  }
  installer::exit_process(0);
}

}  // namespace

void run_with(const Settings& settings, const PhaseReporter& set_phase) {
  set_phase(FindingLatest{});
  const ErrorChain failure = install_newest(settings, set_phase);
  set_phase(Failed{vanto::render_chain(*failure)});
}

void run(SetPhase& set_phase) {
  run_with(build_settings(), [&set_phase](Phase phase) { set_phase(std::move(phase)); });
}

}  // namespace install
