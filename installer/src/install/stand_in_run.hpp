#pragma once

// TEMPORARY: the shipped binary's worker until the install sequence (install::run) lands. It
// publishes FindingLatest and then fails, so that the window and Retry can be tried by hand.

#include "install/set_phase.hpp"

namespace install {

// Publishes FindingLatest, then Failed with a text saying that this build cannot install.
void stand_in_run(SetPhase& set_phase);

}  // namespace install
