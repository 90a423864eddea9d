/*
 * Tells the installer's screens apart by testing for widgets in a fixed order, and polls
 * screenshots until the wanted screen appears. await_screen() applies screen_kind() to each new
 * screenshot and asks `ready` only about those of the right kind.
 */
#include "window_testing/screen_kind.hpp"

#include <thread>

namespace vanto::window_testing {

ScreenKind screen_kind(const Screen& screen) {
  if (screen.bounds(Paint::Button)) return ScreenKind::Failed;
  const std::optional<Box> bar = screen.bar();
  if (!bar) return ScreenKind::Blank;
  // Tested before the fill, so a full bar with figures on it is still Downloading. Text outside
  // the bar does not count.
  if (screen.bounds(Paint::Text, *bar)) return ScreenKind::Downloading;
  return screen.filled_fraction(*bar) == 1.0 ? ScreenKind::Installing : ScreenKind::Finding;
}

std::string_view screen_kind_name(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Blank:
      return "blank";
    case ScreenKind::Finding:
      return "finding";
    case ScreenKind::Downloading:
      return "downloading";
    case ScreenKind::Installing:
      return "installing";
    case ScreenKind::Failed:
      return "failed";
  }
  return "blank";
}

std::optional<Screen> await_screen(const XWindow& window, ScreenKind kind,
                                   const std::filesystem::path& png_file,
                                   const std::function<bool(const Screen&)>& ready,
                                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::optional<Screen> last;
  for (;;) {
    Screen screen(window.screenshot(png_file));
    if (screen_kind(screen) == kind) {
      if (!ready || ready(screen)) return screen;
      last = std::move(screen);
    }
    // Checked after the screenshot, so even a zero timeout takes one. `last` may be older than the
    // picture now in `png_file`, which each round overwrites.
    if (std::chrono::steady_clock::now() > deadline) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace vanto::window_testing
