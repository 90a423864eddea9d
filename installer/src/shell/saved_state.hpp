#pragma once

// The shell's saved state in its per-user folder: the application's storage (app.json) and
// the toolkit's own memory (imgui.ini), both written on the app's auto-save cadence and when
// the window closes. Without a usable folder nothing is kept, and the window works as usual.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/app.hpp"
#include "shell/storage.hpp"

namespace vanto::shell {

class SavedState {
 public:
  using Clock = std::chrono::steady_clock;

  // The state kept in `folder`, which is created when missing; none when it is absent or
  // cannot be created. Reads what the previous run saved.
  explicit SavedState(std::optional<std::filesystem::path> folder);

  // What the previous run saved.
  const Storage& storage() const { return storage_; }
  // Takes `app`'s save hooks: the cadence, and whether the toolkit's memory is kept. Call once,
  // before the first frame, with the toolkit context current.
  void adopt(const App& app);
  // Saves when the cadence has come round since the last save.
  void save_if_due(App& app, Clock::time_point now);
  // Saves the app's storage and the toolkit's memory now.
  void save(App& app);

 private:
  void save_storage(App& app);

  std::optional<std::filesystem::path> folder_;
  Storage storage_;
  std::string ui_memory_file_;  // the toolkit keeps a pointer to its text
  Clock::duration interval_ = std::chrono::seconds(30);
  Clock::time_point last_save_ = Clock::now();
};

}  // namespace vanto::shell
