/*
 * Builds the window options, runs the shell with a callback that creates the app around the
 * worker, and turns the shell's result into the exit status. The icon is decoded first, so a bad
 * one ends the process before the shell runs.
 */
#include "app/run_installer.hpp"

#include <cstdio>

#include "app/embedded_icon.hpp"
#include "app/window_icon.hpp"
#include "exit/exit_process.hpp"
#include "shell/run_native.hpp"

namespace installer {

vanto::shell::WindowOptions window_options() {
  vanto::shell::WindowOptions options;
  options.title = "Install quillo";
  options.inner_size = vanto::shell::Size{360, 96};
  options.resizable = false;
  options.maximize_button = false;
  options.icon = load_window_icon(embedded_icon_png());
  return options;
}

void run_installer(Worker worker) {
  const vanto::shell::WindowOptions options = window_options();
  // `worker` can be captured by reference because this function never returns.
  auto result = vanto::shell::run_native(APP_NAME, options,
                                         [&worker](const vanto::shell::CreationContext& context) {
                                           return create_installer_app(context, worker);
                                         });
  if (!result) {
    std::fprintf(stderr, "Error: %s\n", result.error().debug().c_str());
    exit_process(1);
  }
  exit_process(0);
}

}  // namespace installer
