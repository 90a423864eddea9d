/*
 * Runs one frame in a fixed order: the app's hook fills the toolkit's draw data, then the window
 * is cleared and the data drawn before the buffers swap.
 */
#include "shell/frame_renderer.hpp"

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace vanto::shell {

void draw_frame(GLFWwindow* window, App& app, Ui& ui, Frame& frame) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  app.update(ui, frame);
  ImGui::Render();

  int width = 0;
  int height = 0;
  // In pixels, which can differ from the window's size on a high-density screen.
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  const Rgba clear = app.clear_color();
  glClearColor(clear.red, clear.green, clear.blue, clear.alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glfwSwapBuffers(window);
}

}  // namespace vanto::shell
