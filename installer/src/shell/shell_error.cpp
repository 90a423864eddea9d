/*
 * Builds shell errors out of GLFW's last reported error and words them in two ways: message()
 * joins a fixed phrase for the kind with GLFW's description, and debug_text() shows the kind's
 * name, the code and the quoted description.
 */
#include "shell/shell_error.hpp"

#include <GLFW/glfw3.h>

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto::shell {
namespace {

std::string_view summary(ShellError::Kind kind) {
  switch (kind) {
    case ShellError::Kind::Init:
      return "failed to start the window system";
    case ShellError::Kind::Window:
      return "failed to create the window";
    case ShellError::Kind::Renderer:
      return "failed to set up the OpenGL renderer";
    case ShellError::Kind::EventLoop:
      return "the window system failed";
  }
  // Reached only by a value outside the enumerators; without a default label, a compiler can warn
  // when a new kind lacks a case.
  return "the window system failed";
}

std::string_view name(ShellError::Kind kind) {
  switch (kind) {
    case ShellError::Kind::Init:
      return "Init";
    case ShellError::Kind::Window:
      return "Window";
    case ShellError::Kind::Renderer:
      return "Renderer";
    case ShellError::Kind::EventLoop:
      return "EventLoop";
  }
  return "EventLoop";
}

}  // namespace

ShellError ShellError::from_glfw(Kind kind) {
  const char* description = nullptr;
  // Reading the error also clears it, so call this once per failure, before another GLFW error
  // replaces it.
  const int code = glfwGetError(&description);
  return ShellError(kind, code, description != nullptr ? description : "no description");
}

std::string ShellError::message() const {
  return std::string(summary(kind_)) + ": " + description_;
}

std::string ShellError::debug_text(DebugStyle style) const {
  return DebugStruct(name(kind_), style)
      .field("code", std::to_string(code_))
      .field("description", quote(description_))
      .finish();
}

}  // namespace vanto::shell
