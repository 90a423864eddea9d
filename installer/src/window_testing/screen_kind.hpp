#pragma once

// Which of the installer's screens a screenshot shows, told by its widgets: for the end-to-end
// test and the demo's screen watcher, which follow a real install run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "window_testing/screen_analysis.hpp"
#include "window_testing/x_window.hpp"

namespace vanto::window_testing {

enum class ScreenKind : std::uint8_t {
  Blank,        // no widget yet (before the first frame)
  Finding,      // a bar without text that is not full: empty, with the loading segment
  Downloading,  // a bar with text on it: the megabyte figures
  Installing,   // a full bar without text
  Failed,       // a button: Retry
};

// The screen that `screen` shows.
ScreenKind screen_kind(const Screen& screen);

// "blank", "finding", "downloading", "installing" or "failed".
std::string_view screen_kind_name(ScreenKind kind);

// Screenshots of `window`, each saved as `png_file`, until one shows `kind` and `ready` (when
// given) holds for it. When `timeout` passes first: the last one that showed `kind`, nullopt
// when none did. Throws std::runtime_error when a screenshot fails (the window went).
std::optional<Screen> await_screen(const XWindow& window, ScreenKind kind,
                                   const std::filesystem::path& png_file,
                                   const std::function<bool(const Screen&)>& ready = nullptr,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace vanto::window_testing
