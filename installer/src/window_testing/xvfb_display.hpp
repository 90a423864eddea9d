#pragma once

// An X server of one test program's own: Xvfb on the first free display number (it picks the
// number itself, so parallel test programs do not collide), with no window manager and no
// TCP listener, stopped when the value ends.

#include <sys/types.h>

#include <string>

namespace vanto::window_testing {

class XvfbDisplay {
 public:
  // Starts Xvfb with one 24-bit screen of `width` x `height` and waits until it accepts
  // clients; throws std::runtime_error when it cannot start.
  explicit XvfbDisplay(int width = 640, int height = 480);
  // Stops the server and waits for it.
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace vanto::window_testing
