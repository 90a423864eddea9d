/*
 * Runs installs on worker threads and draws the phase they last published. The two sides meet in
 * the shared phase cell: a worker writes it through its reporter, and each frame draws from a
 * copy.
 */
#include "app/installer_app.hpp"

#include "app/screens.hpp"
#include "app/worker_thread.hpp"

namespace installer {

void InstallerApp::start(const vanto::shell::UiContext& ui) {
  // Captures copies rather than `this`, since the detached thread may outlive the app.
  auto body = [phase = phase_, ui, worker = worker_] {
    install::SetPhase set_phase(*phase, ui);
    worker(set_phase);
  };
  spawn_worker(WORKER_STACK_BYTES, std::move(body));
}

void InstallerApp::retry(const vanto::shell::UiContext& ui) {
  // Must precede start: afterwards it could overwrite a phase the new worker had already
  // published.
  phase_->replace(install::FindingLatest{});
  start(ui);
}

void InstallerApp::update(vanto::shell::Ui& ui, vanto::shell::Frame&) {
  const install::Phase phase = phase_->copy();
  ui.central_panel([&](vanto::shell::Ui& panel) {
    panel.vertical_centered([&](vanto::shell::Ui& column) {
      column.add_space(8.0f);
      draw_screen(column, phase, [&] { retry(column.context()); });
    });
  });
}

std::unique_ptr<InstallerApp> create_installer_app(const vanto::shell::CreationContext& context,
                                                   Worker worker) {
  auto app = std::make_unique<InstallerApp>(
      std::make_shared<install::PhaseCell>(install::FindingLatest{}), std::move(worker));
  app->start(context.ui);
  return app;
}

}  // namespace installer
