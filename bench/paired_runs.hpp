#pragma once

// Paired runs: two steps measured in turns, so that a slow or a lucky spell of the machine
// weighs on both sides of a comparison alike, and the figures that the comparison reports.

#include <functional>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

// The fewest pairs that a comparison takes: with fewer, one odd run can still move the median.
inline constexpr int MIN_PAIRS = 11;

// A measured step: its figure (seconds, bytes, ...), or a failure.
using Step = std::function<vanto::Result<double, vanto::MessageFailure>()>;

// One figure of each step per pair, in the order of the pairs.
struct Pairs {
  std::vector<double> reference;
  std::vector<double> ours;
};

// Runs each step once as a warm-up (not kept), then `count` pairs, each the reference step and
// then ours, so that the two alternate. Fails with the first failing step.
vanto::Result<Pairs, vanto::MessageFailure> run_pairs(int count, const Step& reference,
                                                      const Step& ours);

// The smallest, the median and the largest of some figures.
struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

// The spread of `values`, which are not empty; the median of an even count is the mean of the
// two middle values.
Spread spread_of(std::vector<double> values);

// The ratio of each pair: numerators[i] / denominators[i], for two lists of one length.
std::vector<double> ratios(const std::vector<double>& numerators,
                           const std::vector<double>& denominators);

}  // namespace vanto_bench
