#pragma once

// Where the running executable lies, as found once at process start: unset, a path, or the
// failure that explains why no path could be recorded. A path that runs through a symbolic
// link is refused and recorded as a failure.

#include <string>
#include <utility>
#include <variant>

#include "core/io_error.hpp"

namespace vanto_utils::current_exe {

class StartingBinary {
 public:
  // The unset record, before the start-up initialiser has run.
  constexpr StartingBinary() noexcept = default;
  // A record holding the canonical path, bytes as the file system gives them.
  explicit StartingBinary(std::string path) : state_(std::move(path)) {}
  // A record holding the failure.
  explicit StartingBinary(vanto::IoError failure) : state_(std::move(failure)) {}

  // Finds the executable path, refuses one that runs through a symbolic link (the link nearest
  // to the executable is named) and makes it canonical. Never fails: a failure is recorded.
  static StartingBinary find();

  bool is_unset() const noexcept { return std::holds_alternative<std::monostate>(state_); }
  // The recorded path, or null.
  const std::string* path() const noexcept { return std::get_if<std::string>(&state_); }
  // The recorded failure, or null.
  const vanto::IoError* failure() const noexcept { return std::get_if<vanto::IoError>(&state_); }

 private:
  std::variant<std::monostate, std::string, vanto::IoError> state_;
};

}  // namespace vanto_utils::current_exe
