/*
 * Asks the system for this process's peak resident memory and returns it in bytes on either
 * branch.
 */
#include "peak_memory.hpp"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace vanto_bench {

std::optional<std::uint64_t> own_peak_memory() {
#if defined(__linux__)
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // stoull skips the leading blanks and stops before the unit: "VmHWM:   2048 kB" gives 2097152.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;  // in kB
  }
  return std::nullopt;
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(usage.ru_maxrss);  // in bytes on macOS
#endif
}

}  // namespace vanto_bench
