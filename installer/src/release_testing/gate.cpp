/*
 * Two waits that poll in short steps, so that a flag set by another thread can end them early with
 * false.
 */
#include "release_testing/gate.hpp"

#include <thread>

namespace release_testing {
namespace {

constexpr std::chrono::milliseconds TICK{10};

}  // namespace

bool wait_for_file(const std::filesystem::path& file, const std::atomic<bool>& stopping,
                   const std::function<bool()>& still_wanted) {
  std::error_code ignored;
  // The file is looked for first, so one already there wins even when `stopping` is set. An error
  // while looking counts as not there yet.
  while (!std::filesystem::exists(file, ignored)) {
    if (stopping || !still_wanted()) return false;
    std::this_thread::sleep_for(TICK);
  }
  return true;
}

bool pause(std::chrono::milliseconds duration, const std::atomic<bool>& stopping) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    if (stopping) return false;
    // The last sleep is cut to what is left: 25 ms is slept as 10, 10 and at most 5.
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(TICK, end - now));
  }
  return !stopping;
}

}  // namespace release_testing
