#include "install/phase_cell.hpp"

#include <utility>

namespace install {

Phase PhaseCell::copy() const {
  const std::lock_guard lock(mutex_);
  return phase_;
}

void PhaseCell::replace(Phase phase) {
  {
    const std::lock_guard lock(mutex_);
    std::swap(phase_, phase);
  }
  // `phase` now holds the old value; its text is freed here, outside the lock.
}

}  // namespace install
