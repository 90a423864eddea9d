#pragma once

// The toolkit's shared handle: copies share one context. Its one operation that any thread may
// call is the repaint request.

#include <functional>
#include <memory>

namespace vanto::shell {

class UiContext {
 public:
  // A context whose repaint request calls `request_repaint`, which must be safe from any
  // thread and return at once.
  explicit UiContext(std::function<void()> request_repaint)
      : request_repaint_(
            std::make_shared<const std::function<void()>>(std::move(request_repaint))) {}

  // Asks the window for a new frame soon; returns at once, from any thread.
  void request_repaint() const { (*request_repaint_)(); }

 private:
  std::shared_ptr<const std::function<void()>> request_repaint_;
};

}  // namespace vanto::shell
