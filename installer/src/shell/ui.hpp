#pragma once

// The widgets an application draws a frame with, over Dear ImGui: a central panel, a top-down
// column that centres its widgets, spacing, labels, the progress bar, a push button and a
// vertical scroll area. Used on the main thread during one frame only.

#include <functional>
#include <string_view>

#include "shell/progress_bar.hpp"
#include "shell/text_styles.hpp"
#include "shell/ui_context.hpp"

namespace vanto::shell {

// The central panel's frame: the inner margin on all four sides; the fill is the style's window
// background, with no border, square corners and no shadow.
struct PanelFrame {
  float inner_margin = 8.0f;
};

class Ui {
 public:
  Ui(const UiContext& context, const TextStyles& styles) : context_(context), styles_(styles) {}
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // The shared handle, the one a worker uses to ask for a repaint.
  const UiContext& context() const { return context_; }

  // A panel over the whole window, holding what `add_contents` draws.
  void central_panel(const std::function<void(Ui&)>& add_contents, PanelFrame frame = {});
  // A top-down column, each widget centred horizontally and none stretched; it starts at the
  // top (the column is not centred vertically).
  void vertical_centered(const std::function<void(Ui&)>& add_contents);
  // `points` of space downwards.
  void add_space(float points);
  // A label in the default text style, wrapped at the column's width.
  void label(std::string_view text);
  // A label in the small text style, wrapped at the column's width.
  void small_label(std::string_view text);
  // A progress bar as wide as the column.
  void progress_bar(const ProgressBar& bar);
  // A push button; true in the frame that completes a click on it.
  bool button(std::string_view text);
  // An area as wide as the column that scrolls vertically only; it is as tall as its content,
  // at most as tall as the space left, and shows a scroll bar only when the content is taller.
  void vertical_scroll_area(const std::function<void(Ui&)>& add_contents);

  // Asks for the next frame to follow this one without waiting (animations).
  void request_next_frame() { next_frame_requested_ = true; }
  bool next_frame_requested() const { return next_frame_requested_; }

 private:
  // Moves the cursor so that an item `width` wide is centred, in a centred column.
  void place(float width) const;
  void wrapped_label(std::string_view text);

  const UiContext& context_;
  const TextStyles& styles_;
  bool centered_ = false;
  bool next_frame_requested_ = false;
  int scroll_areas_ = 0;
};

}  // namespace vanto::shell
