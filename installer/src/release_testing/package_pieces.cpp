/*
 * Computes each piece from its offset alone, so a caller walks the package by adding up the
 * returned lengths.
 */
#include "release_testing/package_pieces.hpp"

#include <algorithm>

namespace release_testing {
namespace {

constexpr std::size_t FULL_SPEED_PIECE = 1 << 20;
constexpr std::size_t SLOW_PIECES = 32;

}  // namespace

std::size_t gate_offset(const PiecePlan& plan) { return plan.size / 2; }

std::size_t piece_length(const PiecePlan& plan, std::size_t offset) {
  const std::size_t piece =
      plan.slow ? std::max<std::size_t>(1, (plan.size + SLOW_PIECES - 1) / SLOW_PIECES)
                : FULL_SPEED_PIECE;
  std::size_t end = std::min(plan.size, offset + piece);
  // Gated with size 5, the piece at 0 ends at 2 instead of 5, and the next is 3 long.
  if (plan.gated && offset < gate_offset(plan)) end = std::min(end, gate_offset(plan));
  return end - offset;
}

}  // namespace release_testing
