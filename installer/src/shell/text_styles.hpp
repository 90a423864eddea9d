#pragma once

// The shell's two text styles: the toolkit's default font, and the same font smaller.

#include <imgui.h>

namespace vanto::shell {

struct TextStyles {
  ImFont* body = nullptr;   // the default style, 13 pixels
  ImFont* small = nullptr;  // the small style, 10 pixels
};

// Adds both fonts to the current toolkit context's atlas, the body font first so that it is the
// default. Call before the first frame.
TextStyles load_text_styles();

}  // namespace vanto::shell
