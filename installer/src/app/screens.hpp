#pragma once

// The four install screens: one per phase, drawn top-down in a centred column.

#include <functional>

#include "install/phase.hpp"
#include "shell/ui.hpp"

namespace installer {

// Draws the widgets of `phase` into `ui`'s column. On the failure screen a click on Retry
// calls `retry` at once, and the rest of the screen is still drawn from `phase`.
void draw_screen(vanto::shell::Ui& ui, const install::Phase& phase,
                 const std::function<void()>& retry);

}  // namespace installer
