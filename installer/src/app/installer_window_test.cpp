// The installer binary under Xvfb with a scripted worker: the window's attributes, each screen
// as it looks, Retry, and how the process ends.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"
#include "window_testing/child_process.hpp"
#include "window_testing/screen_analysis.hpp"
#include "window_testing/x_window.hpp"
#include "window_testing/xvfb_display.hpp"

namespace installer {
namespace {

using namespace std::chrono_literals;
using vanto::window_testing::Box;
using vanto::window_testing::ChildProcess;
using vanto::window_testing::Paint;
using vanto::window_testing::Screen;
using vanto::window_testing::XvfbDisplay;
using vanto::window_testing::XWindow;

constexpr int WIDTH = 360;
constexpr int GLYPH = 7;  // the default font's advance at 13 pixels

// The width of `glyphs` characters of the default font as ink, give or take a glyph's bearings.
void expect_label_width(const Box& ink, int glyphs) {
  EXPECT_NEAR(ink.width(), glyphs * GLYPH, GLYPH) << "for " << glyphs << " characters";
}

void expect_centred(const Box& box) { EXPECT_NEAR(box.left + box.right, WIDTH, 4); }

class InstallerWindow : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch_ / "home");
    env_.set("DISPLAY", display_.name());
    env_.set("HOME", (scratch_ / "home").string());
    env_.set("XDG_DATA_HOME", (scratch_ / "data").string());
  }

  // Starts the installer and waits for its window and its first worker.
  void start(const std::vector<std::string>& environment = {}) {
    installer_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{SCRIPTED_INSTALLER}, environment);
    expect_line("worker 1 started");
    window_.emplace(XWindow::find("Install quillo"));
  }

  void expect_line(const std::string& line) {
    EXPECT_EQ(installer_->read_line(10s), std::optional<std::string>(line));
  }

  // Has the worker publish `line` (the scripted worker's language) and waits until it did.
  void publish(const std::string& line) {
    ASSERT_TRUE(installer_->write_line(line));
    expect_line("published " + line);
  }

  // A screenshot kept in the scratch folder as `name`.png, and in $VANTO_SCREENSHOT_DIR when
  // that is set.
  Screen shot(const std::string& name) {
    const std::filesystem::path file = scratch_ / (name + ".png");
    Screen screen(window_->screenshot(file));
    if (const char* keep = std::getenv("VANTO_SCREENSHOT_DIR"))
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return screen;
  }

  // Screenshots until one shows what `ready` looks for (the next frame may be a moment away).
  Screen shot_when(const std::string& name, const std::function<bool(const Screen&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      Screen screen = shot(name);
      if (ready(screen) || std::chrono::steady_clock::now() > deadline) return screen;
      std::this_thread::sleep_for(50ms);
    }
  }

  // The wait status once the installer has ended.
  int exit_status() {
    const std::optional<int> status = installer_->wait(10s);
    EXPECT_TRUE(status.has_value()) << "the installer did not end";
    return status.value_or(-1);
  }

  vanto::testing::ScratchDir scratch_{"installer-window"};
  XvfbDisplay display_;
  vanto::testing::ScopedEnv env_{};
  std::unique_ptr<ChildProcess> installer_;
  std::optional<XWindow> window_;
};

TEST_F(InstallerWindow, HasItsTitleSizeIconAndClass) {
  start();
  EXPECT_EQ(window_->xprop("WM_NAME"), "WM_NAME(STRING) = \"Install quillo\"\n");
  EXPECT_EQ(window_->xprop("WM_CLASS"),
            "WM_CLASS(STRING) = \"quillo-installer\", \"quillo-installer\"\n");
  const std::string geometry = window_->xwininfo();
  EXPECT_NE(geometry.find("  Width: 360\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("  Height: 96\n"), std::string::npos) << geometry;
  // Not resizable: the minimum and the maximum size are the content size.
  const std::string hints = window_->xprop("WM_NORMAL_HINTS");
  EXPECT_NE(hints.find("program specified minimum size: 360 by 96\n"), std::string::npos) << hints;
  EXPECT_NE(hints.find("program specified maximum size: 360 by 96\n"), std::string::npos) << hints;
  EXPECT_EQ(window_->xprop("_NET_WM_ICON").rfind("_NET_WM_ICON(CARDINAL) = \tIcon (128 x 128):", 0),
            0u);
}

TEST_F(InstallerWindow, FindingScreenShowsItsLabelAndAnEmptyAnimatedBarWithoutText) {
  start();
  const auto ready = [](const Screen& s) { return s.bar() && s.bounds(Paint::Text); };
  const Screen first = shot_when("finding", ready);
  const std::optional<Box> bar = first.bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(*bar, (Box{8, bar->top, 352, bar->bottom}));  // the column's width, inside the margin
  EXPECT_EQ(bar->height(), 19);                           // one frame high: 13 + 2 x 3
  EXPECT_EQ(first.bounds(Paint::Text, *bar), std::nullopt);
  EXPECT_EQ(first.filled_fraction(*bar), 0.0);
  const std::optional<Box> label = first.bounds(Paint::Text, {0, 0, WIDTH, bar->top});
  ASSERT_TRUE(label);
  EXPECT_GE(label->top, 16);  // the margin and the space above the column
  expect_label_width(*label, 26);
  expect_centred(*label);

  // The loading segment moves from frame to frame.
  std::this_thread::sleep_for(150ms);
  const Screen later = shot("finding-later");
  EXPECT_FALSE(first.same_in(later, *bar));
  EXPECT_TRUE(later.bounds(Paint::BarSegment, *bar) || first.bounds(Paint::BarSegment, *bar));
}

TEST_F(InstallerWindow, DownloadingScreensFillTheBarByTheDownloadRule) {
  start();
  struct Case {
    const char* name;
    const char* line;
    double fraction;
    bool animated;
  };
  const Case cases[] = {
      {"downloading-known-total", "download 1.2.3 1234567 10000000", 0.1234567, false},
      {"downloading-unknown-total", "download 1.2.3 2500000", 0.0, true},
      {"downloading-zero-total", "download 1.2.3 2500000 0", 0.0, true},
      {"downloading-over-full", "download 1.2.3 2500000 2000000", 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    publish(c.line);
    const Screen screen = shot_when(c.name, [&](const Screen& s) {
      const std::optional<Box> bar = s.bar();
      // The previous case's screen may still be up for a moment.
      if (!bar || !s.bounds(Paint::Text, *bar)) return false;
      return c.fraction < 1.0 ? std::abs(s.filled_fraction(*bar) - c.fraction) < 0.02
                              : !s.bounds(Paint::BarFrame, *bar);
    });
    const std::optional<Box> bar = screen.bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->width(), 344);
    EXPECT_TRUE(screen.bounds(Paint::Text, *bar));  // the megabyte figures
    if (c.fraction < 1.0) {
      EXPECT_NEAR(screen.filled_fraction(*bar), c.fraction, 2.0 / bar->width());
    } else {  // full from end to end, the text on the fill
      EXPECT_EQ(screen.bounds(Paint::BarFrame, *bar), std::nullopt);
      EXPECT_EQ(screen.paint(bar->left, bar->top + 1), Paint::BarFill);
      EXPECT_EQ(screen.paint(bar->right - 1, bar->bottom - 2), Paint::BarFill);
    }
    const std::optional<Box> label = screen.bounds(Paint::Text, {0, 0, WIDTH, bar->top});
    ASSERT_TRUE(label);
    expect_label_width(*label, 24);  // "Downloading quillo 1.2.3"
    expect_centred(*label);

    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(!screen.same_in(shot(std::string(c.name) + "-later"), *bar), c.animated);
  }
}

TEST_F(InstallerWindow, InstallingScreenShowsAFullStillBarWithoutText) {
  start();
  publish("installing");
  const Screen screen = shot_when("installing", [](const Screen& s) {
    const std::optional<Box> bar = s.bar();
    return bar && s.filled_fraction(*bar) == 1.0;
  });
  const std::optional<Box> bar = screen.bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->width(), 344);
  EXPECT_EQ(screen.filled_fraction(*bar), 1.0);
  EXPECT_EQ(screen.bounds(Paint::Text, *bar), std::nullopt);
  const std::optional<Box> label = screen.bounds(Paint::Text, {0, 0, WIDTH, bar->top});
  ASSERT_TRUE(label);
  expect_label_width(*label, 10);
  expect_centred(*label);
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(screen.same_in(shot("installing-later"), screen.whole()));
}

TEST_F(InstallerWindow, RetryOnTheFailureScreenStartsExactlyOneNewWorker) {
  start();
  publish("fail Connection refused (os error 111)");
  const Screen failed =
      shot_when("failed", [](const Screen& s) { return s.bounds(Paint::Button).has_value(); });
  EXPECT_EQ(failed.bar(), std::nullopt);
  const std::optional<Box> button = failed.bounds(Paint::Button);
  ASSERT_TRUE(button);
  expect_centred(*button);
  const std::optional<Box> label = failed.bounds(Paint::Text, {0, 0, WIDTH, button->top});
  ASSERT_TRUE(label);
  expect_label_width(*label, 15);  // "Install failed."
  const std::optional<Box> message = failed.bounds(Paint::Text, {0, button->bottom, WIDTH, 96});
  ASSERT_TRUE(message);  // in the small style: narrower glyphs than the label's
  EXPECT_GE(message->top, button->bottom + 4);
  EXPECT_LT(message->width(), 36 * GLYPH);
  EXPECT_LE(message->height(), 10);  // one line
  expect_centred(*message);

  const int x = (button->left + button->right) / 2;
  const int y = (button->top + button->bottom) / 2;
  window_->click(x, y);
  expect_line("worker 2 started");
  const Screen finding =
      shot_when("after-retry", [](const Screen& s) { return s.bar().has_value(); });
  EXPECT_TRUE(finding.bar());
  EXPECT_EQ(finding.bounds(Paint::Button), std::nullopt);
  // Where the button was, the finding screen has none: a second click starts nothing.
  window_->click(x, y);
  EXPECT_EQ(installer_->read_line(1s), std::nullopt);
}

TEST_F(InstallerWindow, ALongMessageWrapsAndScrollsVertically) {
  start();
  std::string message = "Failed to move the new app into place";
  while (message.size() < 600) message += ": the cause behind it, told at length";
  publish("fail " + message);
  const Screen screen = shot_when("failed-long-message", [](const Screen& s) {
    return s.bounds(Paint::ScrollGrab, {352 - 14, 50, 352, 96}).has_value();
  });
  const std::optional<Box> button = screen.bounds(Paint::Button);
  ASSERT_TRUE(button);
  const Box right_edge = {352 - 14, button->bottom, 352, 96};  // the scroll bar's place
  const std::optional<Box> grab = screen.bounds(Paint::ScrollGrab, right_edge);
  ASSERT_TRUE(grab);
  // A vertical scroll bar at the right of the column, and no horizontal one.
  EXPECT_GT(grab->top, button->bottom);
  EXPECT_LE(grab->right, 352);
  EXPECT_GT(grab->height(), grab->width());
  const std::optional<Box> text = screen.bounds(Paint::Text, {0, button->bottom, WIDTH, 96});
  ASSERT_TRUE(text);
  EXPECT_LT(text->right, grab->left);  // wrapped short of the scroll bar
  EXPECT_GT(text->width(), 300);
  EXPECT_GT(text->height(), 2 * 10);  // several lines
  EXPECT_LE(text->bottom, 88);        // clipped at the panel's margin
}

TEST_F(InstallerWindow, ClosingTheWindowDuringTheDownloadEndsWithStatus0) {
  start();
  publish("download 1.2.3 1234567 10000000");
  window_->request_close();
  const int status = exit_status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The toolkit's memory went to the per-user state folder, flushed on the way out.
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "data" / "quillo-installer" / "imgui.ini"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "data" / "quillo-installer" / "app.json"));
}

TEST_F(InstallerWindow, AWorkerThatEndsTheProcessFlushesAndExitsWithItsStatus) {
  start();
  publish("installing");
  ASSERT_TRUE(installer_->write_line("exit 0"));
  EXPECT_EQ(installer_->read_rest(10s), "exiting");
  const int status = exit_status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(InstallerWindow, WithoutAnOpenGL32ContextTheShellFailsWithStatus1) {
  installer_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{SCRIPTED_INSTALLER},
                                     std::vector<std::string>{"MESA_GL_VERSION_OVERRIDE=3.1"},
                                     /*capture_errors=*/true);
  const std::string output = installer_->read_rest(20s);
  EXPECT_EQ(output.rfind("Error: Window { code: ", 0), 0u) << output;
  EXPECT_EQ(output.find("worker"), std::string::npos);
  const int status = exit_status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
}  // namespace installer
