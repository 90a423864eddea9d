/*
 * Turns the current phase into widgets: draw_screen visits the variant and passes the active
 * alternative to its drawing function. Nothing is kept here between calls, and Retry reaches the
 * caller through the callback.
 */
#include "app/screens.hpp"

#include <type_traits>

#include "app/download_progress.hpp"

namespace installer {
namespace {

using vanto::shell::ProgressBar;
using vanto::shell::Ui;

void finding_latest(Ui& ui) {
  ui.label("Finding the latest version");
  // Empty but animated, as there is no fraction to show yet.
  ui.progress_bar(ProgressBar{0.0f, "", true});
}

void downloading(Ui& ui, const install::Downloading& phase) {
  ui.label("Downloading quillo " + phase.version);
  ui.progress_bar(download_progress(phase.downloaded, phase.total));
}

void installing(Ui& ui) {
  ui.label("Installing");
  ui.progress_bar(ProgressBar{1.0f, "", false});
}

void failed(Ui& ui, const install::Failed& phase, const std::function<void()>& retry) {
  ui.label("Install failed.");
  // `phase` is read again below, so `retry` must leave the object it refers to alive.
  if (ui.button("Retry")) retry();
  ui.add_space(4.0f);
  ui.vertical_scroll_area([&](Ui& area) { area.small_label(phase.message); });
}

}  // namespace

void draw_screen(Ui& ui, const install::Phase& phase, const std::function<void()>& retry) {
  std::visit(
      [&](const auto& current) {
        using Current = std::decay_t<decltype(current)>;
        // The last branch takes what the others leave; a new phase type that does not convert to
        // Failed stops the build there.
        if constexpr (std::is_same_v<Current, install::FindingLatest>)
          finding_latest(ui);
        else if constexpr (std::is_same_v<Current, install::Downloading>)
          downloading(ui, current);
        else if constexpr (std::is_same_v<Current, install::Installing>)
          installing(ui);
        else
          failed(ui, current, retry);
      },
      phase);
}

}  // namespace installer
