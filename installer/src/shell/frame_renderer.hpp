#pragma once

// One frame: the toolkit's new frame, the app's drawing, and the GPU's rendering of it into
// the window's back buffer, which is then shown.

#include <GLFW/glfw3.h>

#include "shell/app.hpp"
#include "shell/ui.hpp"

namespace vanto::shell {

// Runs `app`'s per-frame hook with `ui` and `frame` and shows the result in `window`, whose
// context is current. Main thread.
void draw_frame(GLFWwindow* window, App& app, Ui& ui, Frame& frame);

}  // namespace vanto::shell
