#pragma once

// The application interface that the window shell drives, with the shell's default for every
// hook but the per-frame one.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/storage.hpp"
#include "shell/ui_context.hpp"

namespace vanto::shell {

class Ui;

// A colour with each channel from 0 to 1.
struct Rgba {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;
};

// The shell's handle for one frame.
class Frame {
 public:
  explicit Frame(std::uint64_t number) : number_(number) {}

  // The frame's number, counting from 0 for the first frame.
  std::uint64_t number() const { return number_; }
  // Asks the shell to close the window after this frame, as the user's close button does.
  void close() { close_requested_ = true; }
  bool close_requested() const { return close_requested_; }

 private:
  std::uint64_t number_;
  bool close_requested_ = false;
};

class App {
 public:
  virtual ~App() = default;

  // Draws one frame into `ui`. Called on the main thread for every frame.
  virtual void update(Ui& ui, Frame& frame) = 0;
  // Writes what the next run should find into `storage`. By default it stores nothing.
  virtual void save(Storage& storage) { (void)storage; }
  // How often the shell saves the state (the app's and the toolkit's own memory).
  virtual std::chrono::seconds auto_save_interval() const { return std::chrono::seconds(30); }
  // The colour the window is cleared to before each frame is drawn.
  virtual Rgba clear_color() const { return {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f}; }
  // Whether the toolkit's own memory (imgui.ini) is kept with the saved state.
  virtual bool persist_ui_memory() const { return true; }
  // Called once when the window has closed, after the last save. By default it does nothing.
  virtual void on_exit() {}
};

// What the application creator is given.
struct CreationContext {
  const UiContext& ui;     // the shared handle; copy it to keep a share
  const Storage& storage;  // what the previous run saved, empty when nothing
};

// Called once on the main thread after the window exists and before the first frame.
using AppCreator = std::function<std::unique_ptr<App>(const CreationContext&)>;

}  // namespace vanto::shell
