#pragma once

// What the downloading screen's bar shows, derived from the phase every frame.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/progress_bar.hpp"

namespace installer {

// `bytes` in decimal megabytes with one digit after the point ("1.2", "12345.7"): the nearest
// tenth of the double-precision quotient, an exact half going to the even digit.
std::string megabyte_figure(std::uint64_t bytes);

// The bar for `downloaded` of `total` bytes. With a total above 0: the single-precision
// fraction capped at 1, "<downloaded> / <total> MB", not animated. Otherwise: fraction 0,
// "<downloaded> MB", animated.
vanto::shell::ProgressBar download_progress(std::uint64_t downloaded,
                                            std::optional<std::uint64_t> total);

}  // namespace installer
