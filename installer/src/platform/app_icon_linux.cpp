#include "platform/app_icon.hpp"

namespace vanto::platform {

// The window icon (_NET_WM_ICON) is the application's icon in the task bar and switcher.
void show_app_icon(GLFWwindow* window, const vanto::shell::IconData& icon) {
  GLFWimage image{static_cast<int>(icon.width), static_cast<int>(icon.height),
                  const_cast<unsigned char*>(icon.rgba.data())};
  glfwSetWindowIcon(window, 1, &image);
}

}  // namespace vanto::platform
