#pragma once

// Starts a program of the tests as a child process and collects what it writes.

#include <filesystem>
#include <string>
#include <vector>

namespace vanto::testing {

struct ProgramOutput {
  std::string out;  // its standard output
  int status = -1;  // its wait status (0: exited with status 0)
};

// Runs `program` in `cwd` with `args`, exec'd by that very path name (so that a relative one
// stays relative in the child's own record), or, with `program_fd` set, from that descriptor.
ProgramOutput run_program(const std::filesystem::path& cwd, const std::string& program,
                          const std::vector<std::string>& args = {}, int program_fd = -1);

// The full path of the program `name` on the executable search path; empty when none.
std::string find_program(const std::string& name);

}  // namespace vanto::testing
