#pragma once

// The download's progress, turned into Downloading phases: one after every read of the
// package body, the final empty read included, without throttling.

#include <cstdint>
#include <string>

#include "check/update.hpp"
#include "install/phase.hpp"

namespace install {

// The chunk callback of one download. Each call adds the bytes just read to `downloaded` and
// publishes Downloading through `set_phase` with a new copy of `version`, the running total and
// the announced total as received (absent when none was announced; the running total may
// exceed it). Refers to all three, which must outlive it.
vanto_updater::ChunkCallback report_progress(std::uint64_t& downloaded,
                                             const PhaseReporter& set_phase,
                                             const std::string& version);

}  // namespace install
