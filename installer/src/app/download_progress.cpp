#include "app/download_progress.hpp"

#include <algorithm>
#include <cstdio>

namespace installer {

// printf's "%.1f" rounds the exact binary value, ties to even; a shortest decimal form
// rounded again would turn 0.15 (0.1499999...) into 0.2.
std::string megabyte_figure(std::uint64_t bytes) {
  char text[32];
  const int length =
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1'000'000.0);
  return std::string(text, static_cast<std::size_t>(length));
}

vanto::shell::ProgressBar download_progress(std::uint64_t downloaded,
                                            std::optional<std::uint64_t> total) {
  if (total && *total > 0) {
    const float fraction = static_cast<float>(downloaded) / static_cast<float>(*total);
    return {std::min(fraction, 1.0f),
            megabyte_figure(downloaded) + " / " + megabyte_figure(*total) + " MB", false};
  }
  return {0.0f, megabyte_figure(downloaded) + " MB", true};
}

}  // namespace installer
