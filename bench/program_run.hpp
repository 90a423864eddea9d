#pragma once

// Runs a program to its end, timing it and collecting its output.

#include <string>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace download_bench {

struct ProgramRun {
  int status = -1;     // its wait status (0: exited with status 0)
  double seconds = 0;  // wall-clock time from just before its start to its exit
  std::string out;     // its standard output
};

// Runs `argv` (the program looked up on PATH unless it holds a slash) in a child made by fork
// and exec, with standard error passed through. Fails when no child can be made; a program
// that cannot be found exits with status 127.
vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv);

}  // namespace download_bench
