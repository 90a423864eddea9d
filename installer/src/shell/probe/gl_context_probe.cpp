// Started by the shell's tests under Xvfb: opens the shell's window, prints the OpenGL context
// that its first frame draws with ("3.2 core forward-compatible" and the like) and closes it.

#include <GLFW/glfw3.h>

#include <cstdio>

#include "shell/run_native.hpp"

namespace {

class ContextReport final : public vanto::shell::App {
 public:
  void update(vanto::shell::Ui&, vanto::shell::Frame& frame) override {
    GLint major = 0, minor = 0, profile = 0, flags = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    std::printf("%d.%d%s%s\n", major, minor, profile & GL_CONTEXT_CORE_PROFILE_BIT ? " core" : "",
                flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT ? " forward-compatible" : "");
    frame.close();
  }
};

}  // namespace

int main() {
  auto result = vanto::shell::run_native(
      "gl-context-probe", {}, [](const auto&) { return std::make_unique<ContextReport>(); });
  std::fflush(stdout);
  std::_Exit(result ? 0 : 1);
}
