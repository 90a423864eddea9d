/*
 * Collects the figures of two steps run alternately, and condenses such lists into per-pair ratios
 * and a smallest, median and largest value.
 */
#include "paired_runs.hpp"

#include <algorithm>
#include <initializer_list>

namespace vanto_bench {

vanto::Result<Pairs, vanto::MessageFailure> run_pairs(int count, const Step& reference,
                                                      const Step& ours) {
  // Each step is thus called count + 1 times when nothing fails, which matters to a step that
  // keeps records of its own: its first entry is the warm-up's.
  for (const Step* step : {&reference, &ours})
    if (auto warm_up = (*step)(); !warm_up) return vanto::Err(std::move(warm_up).error());
  Pairs pairs;
  for (int i = 0; i < count; ++i) {
    auto first = reference();
    if (!first) return vanto::Err(std::move(first).error());
    auto second = ours();
    if (!second) return vanto::Err(std::move(second).error());
    pairs.reference.push_back(*first);
    pairs.ours.push_back(*second);
  }
  return pairs;
}

Spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // For 1, 2, 3, 4, n / 2 is 2, so values[1] and values[2] give 2.5; for 1, 2, 3, values[1] alone
  // gives 2.
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

std::vector<double> ratios(const std::vector<double>& numerators,
                           const std::vector<double>& denominators) {
  std::vector<double> out;
  for (std::size_t i = 0; i < numerators.size(); ++i)
    out.push_back(numerators[i] / denominators[i]);
  return out;
}

}  // namespace vanto_bench
