#pragma once

// The one phase value that the worker and the window share, behind the program's only lock.
// It is held through std::shared_ptr by the application object and by each worker.

#include <mutex>

#include "install/phase.hpp"

namespace install {

class PhaseCell {
 public:
  // A cell holding `initial`.
  explicit PhaseCell(Phase initial = FindingLatest{}) : phase_(std::move(initial)) {}
  PhaseCell(const PhaseCell&) = delete;
  PhaseCell& operator=(const PhaseCell&) = delete;

  // A copy of the current value; the lock is held only for the copy.
  Phase copy() const;
  // Puts `phase` in place of the current value, which is released after the unlock.
  void replace(Phase phase);

 private:
  mutable std::mutex mutex_;
  Phase phase_;
};

}  // namespace install
