#pragma once

// The application object the window shell drives: it holds the shared phase cell, starts one
// worker per install run and draws the current phase every frame.

#include <functional>
#include <memory>

#include "install/phase_cell.hpp"
#include "install/set_phase.hpp"
#include "shell/app.hpp"
#include "shell/ui.hpp"

namespace installer {

// One install run, on its worker thread; it publishes every phase through the reporter.
using Worker = std::function<void(install::SetPhase& set_phase)>;

// The stack each worker thread gets.
inline constexpr std::size_t WORKER_STACK_BYTES = 2 * 1024 * 1024;

class InstallerApp final : public vanto::shell::App {
 public:
  // An app over the shared cell `phase` whose runs are `worker`.
  InstallerApp(std::shared_ptr<install::PhaseCell> phase, Worker worker)
      : phase_(std::move(phase)), worker_(std::move(worker)) {}

  // Starts one install run on a new detached thread with a 2 MiB stack, holding its own shares
  // of the phase cell and of `ui`, and returns without waiting. Ends the process (fatal, 101)
  // when the system refuses the thread.
  void start(const vanto::shell::UiContext& ui);
  // Retry: puts FindingLatest into the cell, then, unlocked, starts one new run. Asks for no
  // repaint: the new run's first publication does.
  void retry(const vanto::shell::UiContext& ui);

  // Copies the phase out of the cell and draws its screen in the central panel.
  void update(vanto::shell::Ui& ui, vanto::shell::Frame& frame) override;

  const std::shared_ptr<install::PhaseCell>& phase() const { return phase_; }

 private:
  std::shared_ptr<install::PhaseCell> phase_;
  Worker worker_;
};

// The application creator: a new phase cell holding FindingLatest, the app over it, and the
// first run started at once, before the first frame.
std::unique_ptr<InstallerApp> create_installer_app(const vanto::shell::CreationContext& context,
                                                   Worker worker);

}  // namespace installer
