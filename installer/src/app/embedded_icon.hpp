#pragma once

// The window icon, assets/icon.png, built into the program.

#include <span>

namespace installer {

// The bytes of the PNG file.
std::span<const unsigned char> embedded_icon_png();

}  // namespace installer
