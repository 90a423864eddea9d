#pragma once

// The repaint request behind every UiContext the shell makes: wakes the event loop from any
// thread. Requests that come before the next frame starts share one wake-up, so a worker that
// reports thousands of times a second does not flood the window system with events.

#include <atomic>

namespace vanto::shell {

class RepaintSignal {
 public:
  // Wakes the event loop unless a wake-up is already on its way. Any thread.
  void request();
  // Called by the loop as a frame starts: later requests wake it again. Main thread.
  void frame_started() { pending_.store(false); }

 private:
  std::atomic<bool> pending_{false};
};

}  // namespace vanto::shell
