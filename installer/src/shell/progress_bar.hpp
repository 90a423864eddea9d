#pragma once

// The progress bar widget: the toolkit's bar (frame, fill, optional text on it), with the
// loading animation that Dear ImGui 1.86 lacks: a lighter segment sweeping the unfilled part.

#include <string>

namespace vanto::shell {

struct ProgressBar {
  float fraction = 0;  // 0 to 1; values outside are clamped
  std::string text;    // shown on the bar; empty shows nothing (no percentage)
  bool animate = false;
  bool operator==(const ProgressBar&) const = default;
};

// Draws `bar` at the cursor of the current toolkit window, `width` wide and one frame high.
// True when it is animated and below full, so that the next frame should follow at once.
bool draw_progress_bar(const ProgressBar& bar, float width);

}  // namespace vanto::shell
