#pragma once

// The window icon decoded for the window options.

#include <span>

#include "shell/window_options.hpp"

namespace installer {

// `png` decoded to 8-bit RGBA. Ends the process (fatal, 101) with "Failed to load icon: " and
// the decoder's description when it does not decode: the icon is built in, so only a damaged
// build gets there.
vanto::shell::IconData load_window_icon(std::span<const unsigned char> png);

}  // namespace installer
