#pragma once

// What the window shell is started with: the window's options, each with the shell's default.

#include <optional>
#include <string>

#include "png/decode_png.hpp"

namespace vanto::shell {

// The icon as 8-bit RGBA pixels with its width and height.
using IconData = png::RgbaImage;

// A size in logical points (pixels at scale 1; points on macOS).
struct Size {
  float width = 0;
  float height = 0;
};

struct WindowOptions {
  // The window's title; empty shows the application name.
  std::string title;
  // The size of the content area; absent gives 800 x 600.
  std::optional<Size> inner_size;
  // Whether the user may resize the window. A window that is not resizable has equal minimum
  // and maximum sizes, and so no working zoom button on macOS either.
  bool resizable = true;
  // Whether the zoom (maximize) button is enabled. GLFW 3.3 has no hint for it, so this maps
  // to nothing beyond what `resizable` already does.
  bool maximize_button = true;
  // The window's icon and, on macOS, the Dock icon; absent keeps the system's.
  std::optional<IconData> icon;
  // Frames per second at most, for displays that do not pace the buffer swap (Xvfb ignores
  // vsync); 0 for no cap. Where vsync works it is the lower bound and this changes nothing.
  int max_frame_rate = 60;
};

}  // namespace vanto::shell
