#pragma once

// One install run, the installer's one job: find the newest release, make sure the bundle can
// be replaced where it lies, download and verify the package while reporting progress, put it
// in place of the bundle, start the new copy and end the process. Every failure ends the run
// with Failed.

#include "install/phase.hpp"
#include "install/set_phase.hpp"
#include "install/settings.hpp"

namespace install {

// A run with the settings of the build: the shipped program's worker (installer::Worker).
void run(SetPhase& set_phase);

// A run with `settings`, publishing FindingLatest first, then one Downloading per read of the
// package and Installing, through `set_phase`. After a successful install and start of the new
// copy it ends the process with status 0 and does not return; on any failure it publishes
// Failed with the rendered error chain, after releasing everything else it held, and returns.
void run_with(const Settings& settings, const PhaseReporter& set_phase);

}  // namespace install
