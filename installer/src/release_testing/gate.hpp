#pragma once

// The server's waits: for a gate file that a watcher creates once it has seen a screen, and
// the pauses of the slow mode. Both end early when the server stops.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>

namespace release_testing {

// Waits until `file` exists; false when `stopping` is set or `still_wanted` turns false first.
bool wait_for_file(const std::filesystem::path& file, const std::atomic<bool>& stopping,
                   const std::function<bool()>& still_wanted);

// Sleeps for `duration`; false when `stopping` is set first.
bool pause(std::chrono::milliseconds duration, const std::atomic<bool>& stopping);

}  // namespace release_testing
