#pragma once

// A span of time as whole seconds (unsigned 64-bit) and nanoseconds below one second: a wider
// range than std::chrono::nanoseconds holds.

#include <chrono>
#include <compare>
#include <cstdint>
#include <limits>

namespace vanto {

struct Duration {
  std::uint64_t seconds = 0;
  std::uint32_t nanoseconds = 0;  // below 1,000,000,000

  static constexpr Duration from_seconds(std::uint64_t s) { return {s, 0}; }
  static constexpr Duration from_millis(std::uint64_t ms) {
    return {ms / 1000, static_cast<std::uint32_t>(ms % 1000 * 1'000'000)};
  }

  // The span in milliseconds rounded up, saturating at the largest value.
  constexpr std::uint64_t ceil_millis() const {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // In 64 bits: a 32-bit sum would wrap for the largest nanosecond values.
    std::uint64_t extra = (std::uint64_t{nanoseconds} + 999'999u) / 1'000'000u;
    if (seconds > (max - extra) / 1000) return max;
    return seconds * 1000 + extra;
  }

  friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
};

}  // namespace vanto
