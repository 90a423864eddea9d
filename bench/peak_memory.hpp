#pragma once

// The peak resident memory of this process, as it reports it about itself: the figure stays
// its own, whatever the process that started it held.

#include <cstdint>
#include <optional>

namespace vanto_bench {

// The most resident memory this process has had, in bytes: VmHWM of /proc/self/status on
// Linux, ru_maxrss elsewhere. Absent when the system does not tell.
std::optional<std::uint64_t> own_peak_memory();

}  // namespace vanto_bench
