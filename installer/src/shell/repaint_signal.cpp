/*
 * Posts one empty GLFW event for the request that sets the flag.
 */
#include "shell/repaint_signal.hpp"

#include <GLFW/glfw3.h>

namespace vanto::shell {

void RepaintSignal::request() {
  if (!pending_.exchange(true)) glfwPostEmptyEvent();
}

}  // namespace vanto::shell
