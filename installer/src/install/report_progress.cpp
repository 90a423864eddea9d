/*
 * Builds the callback that turns the length of each read into a running total and publishes it.
 */
#include "install/report_progress.hpp"

namespace install {

vanto_updater::ChunkCallback report_progress(std::uint64_t& downloaded,
                                             const PhaseReporter& set_phase,
                                             const std::string& version) {
  // Captured by reference, so the count lives on in the caller's variable.
  return [&downloaded, &set_phase, &version](std::size_t chunk_length,
                                             std::optional<std::uint64_t> total) {
    downloaded += chunk_length;
    set_phase(Downloading{.version = version, .downloaded = downloaded, .total = total});
  };
}

}  // namespace install
