/*
 * Draws the bar into the current window's draw list in layers: frame, fill, sweeping segment,
 * text. Its place in the layout is reserved first, so a bar that is clipped away is not drawn and
 * asks for no further frame. Nothing is kept between calls: the segment's position comes from the
 * toolkit's clock alone.
 */
#include "shell/progress_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace vanto::shell {
namespace {

// One sweep of the loading segment across the bar, and the segment's share of the bar.
constexpr double SWEEP_SECONDS = 1.2;
constexpr float SEGMENT = 0.25f;

// The part of [0, 1] that the sweeping segment covers at `time`.
ImVec2 segment_at(double time) {
  const float phase = static_cast<float>(std::fmod(time / SWEEP_SECONDS, 1.0));
  // Runs from -0.25 up to 1, so the segment slides in at the left edge and out at the right. At
  // 0.6 seconds the phase is 0.5 and the segment covers 0.375 to 0.625.
  const float start = phase * (1.0f + SEGMENT) - SEGMENT;
  return {std::clamp(start, 0.0f, 1.0f), std::clamp(start + SEGMENT, 0.0f, 1.0f)};
}

}  // namespace

bool draw_progress_bar(const ProgressBar& bar, float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 position = window->DC.CursorPos;
  const ImVec2 size(width, ImGui::GetFrameHeight());
  ImRect frame(position, ImVec2(position.x + size.x, position.y + size.y));
  ImGui::ItemSize(size, style.FramePadding.y);
  if (!ImGui::ItemAdd(frame, 0)) return false;

  const float fraction = std::clamp(bar.fraction, 0.0f, 1.0f);
  ImGui::RenderFrame(frame.Min, frame.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), true,
                     style.FrameRounding);
  ImRect inner = frame;
  // A negative expansion shrinks the rectangle, which keeps the fill inside the border.
  inner.Expand(ImVec2(-style.FrameBorderSize, -style.FrameBorderSize));
  ImGui::RenderRectFilledRangeH(window->DrawList, inner, ImGui::GetColorU32(ImGuiCol_PlotHistogram),
                                0.0f, fraction, style.FrameRounding);

  const bool animating = bar.animate && fraction < 1.0f;
  if (animating) {
    const ImVec2 segment = segment_at(ImGui::GetTime());
    // Maps the segment from the whole bar onto the unfilled part: at fraction 0.5, 0.375 to 0.625
    // becomes 0.6875 to 0.8125.
    const float from = fraction + (1.0f - fraction) * segment.x;
    const float to = fraction + (1.0f - fraction) * segment.y;
    // Empty at the start of a sweep, when both ends are clamped to 0.
    if (to > from)
      ImGui::RenderRectFilledRangeH(window->DrawList, inner,
                                    ImGui::GetColorU32(ImGuiCol_PlotHistogram, 0.45f), from, to,
                                    style.FrameRounding);
  }

  // The text sits just after the fill, as on the toolkit's own bar, and stays inside it.
  if (!bar.text.empty()) {
    const char* text = bar.text.c_str();
    const ImVec2 text_size = ImGui::CalcTextSize(text);
    const float fill_end = ImLerp(inner.Min.x, inner.Max.x, fraction);
    const float x = ImClamp(fill_end + style.ItemSpacing.x, inner.Min.x,
                            inner.Max.x - text_size.x - style.ItemInnerSpacing.x);
    ImGui::RenderTextClipped(ImVec2(x, inner.Min.y), inner.Max, text, nullptr, &text_size,
                             ImVec2(0.0f, 0.5f), &inner);
  }
  return animating;
}

}  // namespace vanto::shell
