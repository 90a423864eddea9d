/*
 * Stores the phase before asking for the frame that will draw it.
 */
#include "install/set_phase.hpp"

#include <utility>

namespace install {

void SetPhase::operator()(Phase phase) const {
  cell_.replace(std::move(phase));
  ui_.request_repaint();
}

}  // namespace install
