#pragma once

// A window of the program under test, found and driven with the X tools (xdotool, xprop,
// xwininfo, xwd, ImageMagick's convert) on the caller's DISPLAY. Each throws
// std::runtime_error when a tool fails.

#include <chrono>
#include <filesystem>
#include <string>

#include "png/decode_png.hpp"

namespace vanto::window_testing {

class XWindow {
 public:
  // The first window titled exactly `title`, waiting up to `timeout` for it to be mapped.
  static XWindow find(const std::string& title,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // The decimal window id.
  const std::string& id() const { return id_; }
  // xprop's report of the window's properties (`property`, or all when empty).
  std::string xprop(const std::string& property = "") const;
  // xwininfo's report of the window's geometry.
  std::string xwininfo() const;
  // Moves the pointer to (`x`, `y`) inside the window and clicks the left button.
  void click(int x, int y) const;
  // A WM_DELETE_WINDOW message, as a window manager's close button sends.
  void request_close() const;
  // The window's pixels now, saved as `png_file` (kept for people to look at) and decoded.
  png::RgbaImage screenshot(const std::filesystem::path& png_file) const;

 private:
  explicit XWindow(std::string id) : id_(std::move(id)) {}
  std::string id_;
};

}  // namespace vanto::window_testing
