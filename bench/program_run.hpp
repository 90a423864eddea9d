#pragma once

// Runs a program to its end, timing it and collecting its output. Its peak memory is not
// taken here: even after fork and exec, a child's ru_maxrss counts the pages it held from this
// process before the exec, so a program measured for memory prints its own (peak_memory.hpp).

#include <string>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

struct ProgramRun {
  int status = -1;     // its wait status (0: exited with status 0)
  double seconds = 0;  // wall-clock time from just before its start to its exit
  std::string out;     // its standard output
};

// Runs `argv` (the program looked up on PATH unless it holds a slash) in a child made by fork
// and exec, with standard error passed through. Fails when no child can be made or the program
// cannot be started (not found, not executable).
vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv);

// As run_program, and fails naming the command when it ends otherwise than with exit code 0.
vanto::Result<ProgramRun, vanto::MessageFailure> run_checked(const std::vector<std::string>& argv);

// Runs each of `commands` in turn with run_checked; fails with the first that fails.
vanto::Result<void, vanto::MessageFailure> run_all_checked(
    const std::vector<std::vector<std::string>>& commands);

// The path of the running program, so that it can start itself; `argv0` when the system does
// not tell.
std::string self_path(const char* argv0);

}  // namespace vanto_bench
