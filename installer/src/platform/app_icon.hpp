#pragma once

// Shows the application's icon: the window icon where the window system has one, and the Dock
// icon on macOS, where GLFW sets none.

#include <GLFW/glfw3.h>

#include "shell/window_options.hpp"

namespace vanto::platform {

// Shows `icon` for `window` and the running application. Called on the main thread after the
// window is created; failures are GLFW's and reported through glfwGetError.
void show_app_icon(GLFWwindow* window, const vanto::shell::IconData& icon);

}  // namespace vanto::platform
