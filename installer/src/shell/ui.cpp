/*
 * Draws widgets straight into the current Dear ImGui frame. The containers hand this same Ui to
 * their callbacks, so the centring flag and the request for another frame carry through nested
 * content. Labels and buttons measure themselves first and go through place(), which shifts the
 * cursor when a centred column is open.
 */
#include "shell/ui.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace vanto::shell {

void Ui::central_panel(const std::function<void(Ui&)>& add_contents, PanelFrame frame) {
  const ImGuiViewport& viewport = *ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport.Pos);
  ImGui::SetNextWindowSize(viewport.Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(frame.inner_margin, frame.inner_margin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoBringToFrontOnFocus |
                                     ImGuiWindowFlags_NoNavFocus;
  if (ImGui::Begin("central_panel", nullptr, flags)) add_contents(*this);
  // End() is due even when Begin() returns false, and the pop count must match the three pushes
  // above.
  ImGui::End();
  ImGui::PopStyleVar(3);
}

void Ui::vertical_centered(const std::function<void(Ui&)>& add_contents) {
  // Putting the outer value back, not false, keeps the rest of an enclosing centred column centred
  // after a nested one.
  const bool outer = centered_;
  centered_ = true;
  add_contents(*this);
  centered_ = outer;
}

void Ui::add_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

void Ui::place(float width) const {
  if (!centered_) return;
  const float room = ImGui::GetContentRegionAvail().x;
  // With 300 of room, an item 100 wide moves right by 100; one wider than the room stays at the
  // left edge.
  if (width < room) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (room - width) / 2);
}

void Ui::wrapped_label(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const float room = ImGui::GetContentRegionAvail().x;
  // Measured with wrapping at the room's width, so this is the width of the widest line, not of
  // the unbroken text.
  const float width = ImGui::CalcTextSize(begin, end, false, room).x;
  place(width);
  // Wrapping at the widest line's edge breaks the lines where the column's width did.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(room, width + 1.0f));
  ImGui::TextUnformatted(begin, end);
  ImGui::PopTextWrapPos();
}

void Ui::label(std::string_view text) { wrapped_label(text); }

void Ui::small_label(std::string_view text) {
  // Pushed before measuring, so that the centring and the line breaks use the small font's widths.
  ImGui::PushFont(styles_.small);
  wrapped_label(text);
  ImGui::PopFont();
}

void Ui::progress_bar(const ProgressBar& bar) {
  if (draw_progress_bar(bar, ImGui::GetContentRegionAvail().x)) request_next_frame();
}

bool Ui::button(std::string_view text) {
  const std::string label(text);
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  // The true leaves out anything after "##", as the button itself does when it draws its label.
  place(ImGui::CalcTextSize(label.c_str(), nullptr, true).x + padding.x * 2);
  return ImGui::Button(label.c_str());
}

void Ui::vertical_scroll_area(const std::function<void(Ui&)>& add_contents) {
  // Areas are numbered in call order, so one keeps its remembered height and scroll position only
  // while the areas before it stay the same from frame to frame.
  const std::string id = "scroll_area_" + std::to_string(scroll_areas_++);
  ImGuiStorage& memory = *ImGui::GetStateStorage();
  // Storage and key both belong to the enclosing window, so they are taken before BeginChild makes
  // the child current.
  const ImGuiID height_key = ImGui::GetID((id + "_height").c_str());
  const float room = ImGui::GetContentRegionAvail().y;
  // The content's height is known from the previous frame; until then the area takes the room.
  const float content = memory.GetFloat(height_key, room);
  // With 400 of room, content of 120 gives 120 and content of 900 gives 400. The minimum of 1
  // matters because BeginChild reads a height of 0 as all the space left.
  const float height = std::max(1.0f, std::min(content, room));

  if (ImGui::BeginChild(id.c_str(), ImVec2(0.0f, height), false, ImGuiWindowFlags_None)) {
    const float top = ImGui::GetCursorPosY();
    add_contents(*this);
    // Each item leaves the cursor one spacing below itself, so the gap after the last is taken
    // off. With nothing drawn the result is negative, and the minimum above still applies next
    // frame.
    const float measured = ImGui::GetCursorPosY() - top - ImGui::GetStyle().ItemSpacing.y;
    ImGuiWindow& area = *ImGui::GetCurrentWindow();
    const bool needs_bar = measured > height;
    // A new height or a scroll bar to add or remove changes the layout: draw it once more.
    if (measured != content || needs_bar != area.ScrollbarY) request_next_frame();
    memory.SetFloat(height_key, measured);
  }
  ImGui::EndChild();
}

}  // namespace vanto::shell
