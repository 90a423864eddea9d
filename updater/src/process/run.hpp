#pragma once

// Running a program to its end as a child process: found by name on the executable search
// path, given its arguments as separate strings (no shell reads them), with the caller's
// standard input, output and error, environment and current folder.

#include <string>
#include <vector>

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "process/exit_status.hpp"

namespace vanto::process {

// Starts `program` (a bare name is looked up on PATH) with `args` after it and waits for it
// to end. Returns its wait status, whatever it is. Fails with the system's error, unchanged,
// when the program cannot be started (ENOENT when PATH holds none of that name), or when the
// wait fails.
Result<ExitStatus, IoError> run(const std::string& program, const std::vector<std::string>& args);

}  // namespace vanto::process
