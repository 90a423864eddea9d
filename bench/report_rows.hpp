#pragma once

// The table that a paired benchmark prints: its head, a row per figure with its target and
// PASS or MISS, and the plain times under it.

#include <cstdint>
#include <vector>

#include "paired_runs.hpp"

namespace vanto_bench {

// The head of the figures' columns: `figure` (what the figure column holds), min, median, max,
// target, result.
void print_figures_head(const char* figure);

// A row of per-pair ratios; true (PASS) when their median is at most `ceiling`.
bool print_ratio_row(const char* figure, const Spread& ratios, double ceiling);

// A row of peak memory, `peak` bytes against the package size plus 64 MiB; true (PASS) when
// within.
bool print_memory_row(const char* figure, std::uint64_t peak, std::uint64_t package_bytes);

// A line of times under the table: the min, median and max of `seconds`, which is not empty.
void print_seconds_row(const char* name, const std::vector<double>& seconds);

}  // namespace vanto_bench
