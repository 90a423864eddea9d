#pragma once

// Runs a program to its end, timing it and collecting its output and peak memory.

#include <cstdint>
#include <string>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace download_bench {

struct ProgramRun {
  int status = -1;                   // its wait status (0: exited with status 0)
  double seconds = 0;                // wall-clock time from its start to its exit
  std::uint64_t peak_rss_bytes = 0;  // its peak resident memory, as the system counts it
  std::string out;                   // its standard output
};

// Runs `argv` (the program looked up on PATH unless it holds a slash), with standard error
// passed through. Fails when it cannot be started.
vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv);

}  // namespace download_bench
