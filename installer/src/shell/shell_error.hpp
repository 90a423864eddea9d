#pragma once

// Why the window shell could not start or keep running. GLFW reports each failure with an
// error code and a description, which the error keeps.

#include <cstdint>
#include <string>

#include "core/failure.hpp"

namespace vanto::shell {

class ShellError final : public Failure {
 public:
  // The step that failed; new ones go at the end.
  enum class Kind : std::uint8_t {
    Init,       // GLFW could not start (no display)
    Window,     // no window or no OpenGL context of the version asked for
    Renderer,   // the OpenGL renderer could not be set up
    EventLoop,  // GLFW reported an error while the window was up
  };

  // A failure of `kind` with GLFW's error `code` and `description` (code 0 when GLFW gave none).
  ShellError(Kind kind, int code, std::string description)
      : kind_(kind), code_(code), description_(std::move(description)) {}

  // The failure GLFW reports for the calling thread (glfwGetError), attributed to `kind`.
  static ShellError from_glfw(Kind kind);

  Kind kind() const { return kind_; }
  int code() const { return code_; }
  const std::string& description() const { return description_; }

  // "failed to create the window: GLX: ..."
  std::string message() const override;

 protected:
  // Window { code: 65543, description: "..." }
  std::string debug_text(DebugStyle style) const override;

 private:
  Kind kind_;
  int code_;
  std::string description_;
};

}  // namespace vanto::shell
