#pragma once

// The window shell's entry: a window with an OpenGL 3.2 core context, Dear ImGui over it, and a
// reactive event loop that draws a frame after input, after a repaint request from any thread,
// and one frame after another while the app animates.

#include <string_view>

#include "core/result.hpp"
#include "shell/app.hpp"
#include "shell/shell_error.hpp"
#include "shell/window_options.hpp"

namespace vanto::shell {

// Opens the window of `options` for the application `app_name` (its window class on X11 and
// the name of its per-user state folder), makes the app with `create_app` and runs the event
// loop on the calling thread, which must be the main one, until the window is closed. Returns
// success when it was closed, or the error that stopped the shell. It shuts nothing down (a
// worker may still be asking for repaints): the caller ends the process.
Result<void, ShellError> run_native(std::string_view app_name, const WindowOptions& options,
                                    const AppCreator& create_app);

}  // namespace vanto::shell
