#pragma once

// The worker's phase reporter: publishes a phase into the shared cell and asks the window for a
// new frame. The install sequence receives it by reference.

#include "install/phase.hpp"
#include "install/phase_cell.hpp"
#include "shell/ui_context.hpp"

namespace install {

class SetPhase {
 public:
  // Refers to the worker's shares of the cell and of the UI context, which must outlive it.
  SetPhase(PhaseCell& cell, const vanto::shell::UiContext& ui) : cell_(cell), ui_(ui) {}
  SetPhase(const SetPhase&) = delete;
  SetPhase& operator=(const SetPhase&) = delete;

  // Replaces the cell's value with `phase` under the lock, then, unlocked, requests a repaint.
  // Every call does both, also when `phase` equals the current value.
  void operator()(Phase phase) const;

 private:
  PhaseCell& cell_;
  const vanto::shell::UiContext& ui_;
};

}  // namespace install
