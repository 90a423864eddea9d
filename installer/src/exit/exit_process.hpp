#pragma once

// The ways the installer process ends. Each flushes the standard streams and ends at once with
// std::_Exit: no static destructor runs and GLFW is not shut down, since a worker may still be
// running (GLFW's shutdown under a worker that posts repaints dies of SIGPIPE, and exit() from
// a worker while the window draws crashes).

#include <string_view>

namespace installer {

// Flushes what the standard streams hold and ends the process with `status`. Any thread.
[[noreturn]] void exit_process(int status);

// Writes "fatal error: " and `message` on a line of standard error and ends the process with
// status 101: an error of the main thread that leaves the installer unable to go on.
[[noreturn]] void fatal_error(std::string_view message);

}  // namespace installer
