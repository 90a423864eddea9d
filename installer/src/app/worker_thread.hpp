#pragma once

// A detached thread with a stack of a given size, through pthread attributes (std::thread
// cannot choose its stack).

#include <cstddef>
#include <functional>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace installer {

// Runs `body` on a new detached thread with a stack of `stack_bytes`, nobody waiting for it.
// Fails with the system's error when the thread cannot be created (out of threads or memory).
vanto::Result<void, vanto::IoError> spawn_detached(std::size_t stack_bytes,
                                                   std::function<void()> body);

// spawn_detached for a worker of the main thread, which cannot go on without it: a refused
// thread ends the process (fatal, 101) with "failed to spawn thread: " and the system's text.
void spawn_worker(std::size_t stack_bytes, std::function<void()> body);

}  // namespace installer
