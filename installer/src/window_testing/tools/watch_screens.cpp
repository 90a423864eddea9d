// The demo's screen watcher: runs the installer, saves a screenshot of each screen it passes
// and opens the gate of each screen once it is saved, so that the release server and the
// `open` stand-in hold every screen until it has been seen.
//
//   watch_screens SHOTS GATES PROGRAM [ARGS...]
//
// Without DISPLAY it starts an Xvfb of its own. Each new screen is saved as
// SHOTS/N-<screen>.png (N from 1), then the empty file GATES/<screen> is made (finding,
// downloading, installing, failed). The failure screen's window is closed, as nobody is there
// to press Retry, and the watcher then ends with status 1. The program's output and errors are
// passed on, each line after two blanks and a bar, the lines of the copy it starts included;
// the watcher's own standard error goes to /dev/null, as the X tools complain when the window
// goes at the end. When the window cannot be watched, every gate is opened and the run goes on
// unwatched. Ends with the program's exit status (1 when it ended otherwise, 124 when it ran
// longer than two minutes).

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "window_testing/child_process.hpp"
#include "window_testing/screen_kind.hpp"
#include "window_testing/x_window.hpp"
#include "window_testing/xvfb_display.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vanto::window_testing::ChildProcess;
using vanto::window_testing::Screen;
using vanto::window_testing::ScreenKind;
using vanto::window_testing::XWindow;

constexpr auto RUN_LIMIT = 120s;

void open_gate(const fs::path& gates, std::string_view screen) {
  std::ofstream(gates / screen).flush();
}

void open_every_gate(const fs::path& gates) {
  for (const char* screen : {"finding", "downloading", "installing", "failed"})
    open_gate(gates, screen);
}

// Passes on the program's output that has arrived, within `wait`.
void pass_output(ChildProcess& program, std::chrono::milliseconds wait) {
  while (std::optional<std::string> line = program.read_line(wait)) {
    std::printf("  | %s\n", line->c_str());
    std::fflush(stdout);
  }
}

// Follows the window until it goes, saving and opening the gate of each screen it shows; true
// when it showed the failure screen.
bool watch(ChildProcess& program, const fs::path& shots, const fs::path& gates) {
  const XWindow window = XWindow::find("Install quillo", 30s);
  ScreenKind last = ScreenKind::Blank;
  int saved = 0;
  const fs::path latest = shots / "latest.png";
  while (!program.wait(0ms)) {
    pass_output(program, 0ms);
    const Screen screen(window.screenshot(latest));  // throws once the window has gone
    const ScreenKind kind = vanto::window_testing::screen_kind(screen);
    if (kind != ScreenKind::Blank && kind != last) {
      const std::string name = std::to_string(++saved) + "-" +
                               std::string(vanto::window_testing::screen_kind_name(kind)) + ".png";
      fs::rename(latest, shots / name);
      std::printf("  screen: %s, saved as %s\n", screen_kind_name(kind).data(), name.c_str());
      std::fflush(stdout);
      open_gate(gates, screen_kind_name(kind));
      last = kind;
    }
    if (kind == ScreenKind::Failed) {
      std::printf("  the install failed: closing the window\n");
      window.request_close();
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: watch_screens SHOTS GATES PROGRAM [ARGS...]\n");
    return 2;
  }
  const fs::path shots = argv[1];
  const fs::path gates = argv[2];
  fs::create_directories(shots);
  fs::create_directories(gates);

  std::unique_ptr<vanto::window_testing::XvfbDisplay> xvfb;
  std::vector<std::string> environment;
  if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
    xvfb = std::make_unique<vanto::window_testing::XvfbDisplay>();
    environment.push_back("DISPLAY=" + xvfb->name());
    setenv("DISPLAY", xvfb->name().c_str(), 1);  // for the X tools of the watch
    std::printf("  no display: the window goes to an Xvfb of its own on %s\n",
                xvfb->name().c_str());
  }
  ChildProcess program(std::vector<std::string>(argv + 3, argv + argc), environment,
                       /*capture_errors=*/true);
  if (const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC); quiet >= 0) {
    dup2(quiet, STDERR_FILENO);
    close(quiet);
  }
  program.close_input();
  bool failed = false;
  try {
    failed = watch(program, shots, gates);
  } catch (const std::runtime_error& error) {
    // The window has gone at the end of the run, or it never came: nothing may wait for it.
    if (!program.wait(1s)) std::printf("  cannot watch the window: %s\n", error.what());
  }
  open_every_gate(gates);
  std::error_code ignored;
  fs::remove(shots / "latest.png", ignored);
  fs::remove(shots / "latest.xwd", ignored);

  const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
  std::optional<int> status;
  while (!(status = program.wait(100ms)) && std::chrono::steady_clock::now() < deadline)
    pass_output(program, 0ms);
  // The copy it started may still be writing to the same output.
  pass_output(program, 2s);
  if (!status) {
    std::printf("  the installer ran longer than %lld s\n",
                static_cast<long long>(RUN_LIMIT.count()));
    return 124;
  }
  if (failed) return 1;
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : 1;
}
