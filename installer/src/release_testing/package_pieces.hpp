#pragma once

// How the release server cuts the package into the pieces it sends: at full speed in pieces
// of 1 MiB; in the slow mode in pieces of a 32nd of its size (rounded up), with a pause before
// each after the first; with a gate, the first half, a wait for the gate file, then the rest.

#include <cstddef>

namespace release_testing {

struct PiecePlan {
  std::size_t size = 0;  // the package's length
  bool slow = false;     // the slow mode's pieces
  bool gated = false;    // a stop at the middle
};

// The length of the piece that starts at `offset` (< plan.size): it never crosses the middle
// of a gated package.
std::size_t piece_length(const PiecePlan& plan, std::size_t offset);

// The offset at which a gated package waits for its gate: the first half, rounded down.
std::size_t gate_offset(const PiecePlan& plan);

}  // namespace release_testing
