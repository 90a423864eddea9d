#include "shell/saved_state.hpp"

#include <imgui.h>

#include <system_error>

namespace vanto::shell {
namespace {

constexpr const char* STORAGE_FILE = "app.json";
constexpr const char* UI_MEMORY_FILE = "imgui.ini";

}  // namespace

SavedState::SavedState(std::optional<std::filesystem::path> folder) {
  if (!folder) return;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return;
  folder_ = std::move(folder);
  storage_ = Storage::load(*folder_ / STORAGE_FILE);
}

void SavedState::adopt(const App& app) {
  interval_ = app.auto_save_interval();
  ImGuiIO& io = ImGui::GetIO();
  // Dear ImGui would otherwise write imgui.ini into the current folder every 5 seconds.
  io.IniFilename = nullptr;
  if (!folder_ || !app.persist_ui_memory()) return;
  ui_memory_file_ = (*folder_ / UI_MEMORY_FILE).string();
  io.IniFilename = ui_memory_file_.c_str();
  io.IniSavingRate = std::chrono::duration<float>(interval_).count();
}

// The toolkit writes its memory on the same cadence itself (IniSavingRate), when it changed.
void SavedState::save_if_due(App& app, Clock::time_point now) {
  if (now - last_save_ < interval_) return;
  save_storage(app);
  last_save_ = now;
}

void SavedState::save(App& app) {
  save_storage(app);
  const ImGuiIO& io = ImGui::GetIO();
  if (io.IniFilename != nullptr) ImGui::SaveIniSettingsToDisk(io.IniFilename);
}

void SavedState::save_storage(App& app) {
  if (!folder_) return;
  app.save(storage_);
  storage_.save(*folder_ / STORAGE_FILE);
}

}  // namespace vanto::shell
