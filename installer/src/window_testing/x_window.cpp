/*
 * Drives a window by running one X tool per action, with the window id that find() took from
 * xdotool as the link between them. Apart from find(), which polls and reads the status itself,
 * the actions go through tool(), which turns a nonzero status into an exception.
 */
#include "window_testing/x_window.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "window_testing/child_process.hpp"

namespace vanto::window_testing {
namespace {

// The output of the tool `argv`, which must end with status 0.
std::string tool(const std::vector<std::string>& argv) {
  // Starts as a failure, so that 0 can only come from the run itself.
  int status = -1;
  std::string output = run_and_capture(argv, std::chrono::seconds(20), &status);
  if (status != 0) throw std::runtime_error(argv[0] + " failed: " + output);
  return output;
}

}  // namespace

XWindow XWindow::find(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = -1;
    // xdotool reads the name as a regular expression: the anchors demand the whole title, and
    // special characters in `title` keep their pattern meaning. Each search has its own limit of 5
    // s, so the last one may end after `deadline`.
    const std::string found = run_and_capture(
        {"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"},
        std::chrono::seconds(5), &status);
    if (status == 0 && !found.empty()) return XWindow(found.substr(0, found.find('\n')));
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("no window titled \"" + title + "\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string XWindow::xprop(const std::string& property) const {
  std::vector<std::string> argv = {"/usr/bin/xprop", "-id", id_};
  if (!property.empty()) argv.push_back(property);
  return tool(argv);
}

std::string XWindow::xwininfo() const { return tool({"/usr/bin/xwininfo", "-id", id_}); }

void XWindow::click(int x, int y) const {
  tool({"/usr/bin/xdotool", "mousemove", "--window", id_, std::to_string(x), std::to_string(y),
        "click", "1"});
}

void XWindow::request_close() const { tool({SEND_WM_DELETE, id_}); }

png::RgbaImage XWindow::screenshot(const std::filesystem::path& png_file) const {
  std::filesystem::path xwd_file = png_file;
  // For "shots/latest.png" the raw dump goes to "shots/latest.xwd", so a file of that name is
  // overwritten and then removed.
  xwd_file.replace_extension(".xwd");
  tool({"/usr/bin/xwd", "-silent", "-id", id_, "-out", xwd_file.string()});
  tool({"/usr/bin/convert", "xwd:" + xwd_file.string(), "PNG32:" + png_file.string()});
  std::filesystem::remove(xwd_file);
  std::ifstream in(png_file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  auto image = png::decode_png(bytes);
  if (!image) throw std::runtime_error("screenshot: " + image.error().message());
  return std::move(*image);
}

}  // namespace vanto::window_testing
