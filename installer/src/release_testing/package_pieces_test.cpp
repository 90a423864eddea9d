// How the release server cuts the package: pieces of 1 MiB at full speed, of a 32nd in the
// slow mode, and never across the middle of a gated package.

#include "release_testing/package_pieces.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace release_testing {
namespace {

// The lengths of every piece of a package sent under `plan`.
std::vector<std::size_t> pieces(const PiecePlan& plan) {
  std::vector<std::size_t> lengths;
  for (std::size_t offset = 0; offset < plan.size; offset += lengths.back())
    lengths.push_back(piece_length(plan, offset));
  return lengths;
}

// `count` pieces of `length`, then `tail`.
std::vector<std::size_t> times(std::size_t count, std::size_t length,
                               std::vector<std::size_t> tail = {}) {
  std::vector<std::size_t> lengths(count, length);
  lengths.insert(lengths.end(), tail.begin(), tail.end());
  return lengths;
}

TEST(PackagePieces, CoverThePackageOnceInThePlannedCuts) {
  constexpr std::size_t MIB = 1 << 20;
  struct Case {
    PiecePlan plan;
    std::vector<std::size_t> lengths;
  };
  const Case cases[] = {
      {{.size = 1}, {1}},
      {{.size = 2 * MIB + 5}, {MIB, MIB, 5}},
      // Slow: pieces of a 32nd of the package, rounded up, and of at least a byte.
      {{.size = 64, .slow = true}, times(32, 2)},
      {{.size = 65, .slow = true}, times(21, 3, {2})},
      {{.size = 10, .slow = true}, times(10, 1)},
      // The gate stops the package at its middle, rounded down.
      {{.size = 3 * MIB, .gated = true}, {MIB, MIB / 2, MIB, MIB / 2}},
      {{.size = 5, .gated = true}, {2, 3}},
      {{.size = 7, .slow = true, .gated = true}, times(7, 1)},
      {{.size = 100, .slow = true, .gated = true},
       times(12, 4, {2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan.size);
    EXPECT_EQ(pieces(c.plan), c.lengths);
  }
}

TEST(PackagePieces, TheGateFallsOnAPieceBoundary) {
  for (const PiecePlan plan : {PiecePlan{.size = 101, .slow = true, .gated = true},
                               PiecePlan{.size = 3'000'001, .gated = true}}) {
    std::size_t offset = 0;
    while (offset < gate_offset(plan)) offset += piece_length(plan, offset);
    EXPECT_EQ(offset, gate_offset(plan)) << plan.size;
  }
}

}  // namespace
}  // namespace release_testing
