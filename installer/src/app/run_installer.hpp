#pragma once

// The body of the installer's `main`: the window options, the shell, and how the process ends.

#include "app/installer_app.hpp"
#include "shell/window_options.hpp"

namespace installer {

// The application name: the window's class on X11 and the shell's per-user state folder.
inline constexpr const char* APP_NAME = "quillo-installer";

// The shell's defaults with the installer's own: title "Install quillo", 360 x 96 points, not
// resizable, no zoom button, the embedded icon (fatal, 101, when it does not decode).
vanto::shell::WindowOptions window_options();

// Opens the installer window with `worker` as each install run, and ends the process: status 0
// when the window is closed, 1 with "Error: " and the shell's debug description on standard
// error when the shell fails. Never returns.
[[noreturn]] void run_installer(Worker worker);

}  // namespace installer
