/*
 * Prints a paired benchmark's table to standard output. The head and the rows share no format
 * string, so a column width changed in one must be changed in the others. Rows with a target also
 * return whether it was met, leaving the caller to combine the answers.
 */
#include "report_rows.hpp"

#include <cstdio>

#include "bench_result.hpp"

namespace vanto_bench {
namespace {

const char* verdict(bool met) { return met ? "PASS" : "MISS"; }

}  // namespace

void print_figures_head(const char* figure) {
  std::printf("%-46s %8s %8s %8s %8s  %s\n", figure, "min", "median", "max", "target", "result");
}

bool print_ratio_row(const char* figure, const Spread& ratios, double ceiling) {
  // One slow pair shows under max without failing the row: ratios 0.9, 1.0 and 1.4 pass a ceiling
  // of 1.0.
  const bool met = ratios.median <= ceiling;
  std::printf("%-46s %8.3f %8.3f %8.3f  <= %4.2f  %s\n", figure, ratios.min, ratios.median,
              ratios.max, ceiling, verdict(met));
  return met;
}

bool print_memory_row(const char* figure, std::uint64_t peak, std::uint64_t package_bytes) {
  // A 100 MiB package gives 164 MiB, and a peak of exactly that passes.
  const double limit = static_cast<double>(package_bytes + 64 * MIB);
  const bool met = static_cast<double>(peak) <= limit;
  std::printf("%-46s %17.1f MiB of at most %.1f MiB  %s\n", figure, static_cast<double>(peak) / MIB,
              limit / MIB, verdict(met));
  return met;
}

void print_seconds_row(const char* name, const std::vector<double>& seconds) {
  const Spread s = spread_of(seconds);
  std::printf("  %-44s %8.3f %8.3f %8.3f s\n", name, s.min, s.median, s.max);
}

}  // namespace vanto_bench
