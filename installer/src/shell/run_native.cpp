#include "shell/run_native.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/app_icon.hpp"
#include "platform/state_folder.hpp"
#include "shell/frame_renderer.hpp"
#include "shell/repaint_signal.hpp"
#include "shell/saved_state.hpp"
#include "shell/text_styles.hpp"
#include "shell/ui.hpp"

namespace vanto::shell {
namespace {

using Clock = std::chrono::steady_clock;

// Set by the window's input callbacks; Dear ImGui's own callbacks chain to those it replaces.
struct InputSeen {
  bool seen = false;
};

void note_input(GLFWwindow* window) {
  static_cast<InputSeen*>(glfwGetWindowUserPointer(window))->seen = true;
}

void watch_input(GLFWwindow* window, InputSeen& input) {
  glfwSetWindowUserPointer(window, &input);
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { note_input(w); });
  glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { note_input(w); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int, int, int) { note_input(w); });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { note_input(w); });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int, int, int, int) { note_input(w); });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned) { note_input(w); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { note_input(w); });
  glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { note_input(w); });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { note_input(w); });
}

// The error GLFW has reported on this thread since it was last asked, if any.
std::optional<ShellError> glfw_error(ShellError::Kind kind) {
  ShellError error = ShellError::from_glfw(kind);
  if (error.code() == GLFW_NO_ERROR) return std::nullopt;
  return error;
}

GLFWwindow* create_window(std::string_view app_name, const WindowOptions& options) {
  glfwDefaultWindowHints();
  // What macOS offers; Mesa gives the same under X11.
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  // GLFW would copy the title into the window's class and instance names.
  const std::string name(app_name);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, name.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, name.c_str());
  const Size size = options.inner_size.value_or(Size{800, 600});
  const std::string title = options.title.empty() ? name : options.title;
  return glfwCreateWindow(static_cast<int>(size.width), static_cast<int>(size.height),
                          title.c_str(), nullptr, nullptr);
}

// Waits until `deadline`, handling the events that come meanwhile.
void wait_until(Clock::time_point deadline) {
  for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now())
    glfwWaitEventsTimeout(std::chrono::duration<double>(deadline - now).count());
}

}  // namespace

Result<void, ShellError> run_native(std::string_view app_name, const WindowOptions& options,
                                    const AppCreator& create_app) {
  // Keep the folder the process was started in (GLFW would move into the bundle's Resources).
  glfwInitHint(GLFW_COCOA_CHDIR_RESOURCES, GLFW_FALSE);
  if (glfwInit() != GLFW_TRUE) return Err(ShellError::from_glfw(ShellError::Kind::Init));
  GLFWwindow* window = create_window(app_name, options);
  if (window == nullptr) return Err(ShellError::from_glfw(ShellError::Kind::Window));
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  const IconData* icon = options.icon ? &*options.icon : nullptr;
  if (icon != nullptr &&
      icon->rgba.size() == std::size_t{icon->width} * std::size_t{icon->height} * 4)
    platform::show_app_icon(window, *icon);
  if (auto error = glfw_error(ShellError::Kind::Window)) return Err(std::move(*error));

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // until the saved state adopts the app's hooks
  const TextStyles styles = load_text_styles();
  InputSeen input;
  watch_input(window, input);
  ImGui_ImplGlfw_InitForOpenGL(window, /*install_callbacks=*/true);
  if (!ImGui_ImplOpenGL3_Init("#version 150"))
    return Err(ShellError(ShellError::Kind::Renderer, 0, "the OpenGL loader did not start"));
  if (auto error = glfw_error(ShellError::Kind::Renderer)) return Err(std::move(*error));

  auto repaint = std::make_shared<RepaintSignal>();
  const UiContext context([repaint] { repaint->request(); });
  SavedState saved(platform::state_folder(app_name));
  const std::unique_ptr<App> app = create_app(CreationContext{context, saved.storage()});
  saved.adopt(*app);

  const Clock::duration frame_interval =
      options.max_frame_rate > 0 ? Clock::duration(std::chrono::seconds(1)) / options.max_frame_rate
                                 : Clock::duration::zero();
  Clock::time_point last_frame;
  bool next_frame_now = true;  // the first frame
  for (std::uint64_t number = 0;; ++number) {
    if (!next_frame_now) glfwWaitEvents();  // until input or a repaint request
    wait_until(last_frame + frame_interval);
    glfwPollEvents();
    if (auto error = glfw_error(ShellError::Kind::EventLoop)) return Err(std::move(*error));
    if (glfwWindowShouldClose(window)) break;

    last_frame = Clock::now();
    repaint->frame_started();
    const bool after_input = std::exchange(input.seen, false);
    Ui ui(context, styles);
    Frame frame(number);
    draw_frame(window, *app, ui, frame);
    if (frame.close_requested()) break;
    // Dear ImGui sees a press in one frame and its release in the next, so input that came
    // together (a quick click) needs a frame more to be seen whole.
    next_frame_now = ui.next_frame_requested() || after_input;
    saved.save_if_due(*app, last_frame);
    if (auto error = glfw_error(ShellError::Kind::EventLoop)) return Err(std::move(*error));
  }
  saved.save(*app);
  app->on_exit();
  return {};
}

}  // namespace vanto::shell
