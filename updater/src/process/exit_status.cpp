/*
 * Decodes a wait status with the system's own macros. A child either exits or is ended by a
 * signal, so code() and signal() are not both set; to_string() tries them in turn and falls back
 * to the raw number for a status that is neither, such as a stopped child's.
 */
#include "process/exit_status.hpp"

#include <sys/wait.h>

#include "process/signal_name.hpp"

namespace vanto::process {

std::optional<int> ExitStatus::code() const {
  if (WIFEXITED(raw_)) return WEXITSTATUS(raw_);
  return std::nullopt;
}

std::optional<int> ExitStatus::signal() const {
  if (WIFSIGNALED(raw_)) return WTERMSIG(raw_);
  return std::nullopt;
}

// The core flag has meaning only for a child that a signal ended, so that test comes first.
bool ExitStatus::core_dumped() const { return WIFSIGNALED(raw_) && WCOREDUMP(raw_); }

std::string ExitStatus::to_string() const {
  if (std::optional<int> exit_code = code()) return "exit status: " + std::to_string(*exit_code);
  if (std::optional<int> number = signal()) {
    std::string text = "signal: " + std::to_string(*number);
    if (std::optional<std::string_view> name = signal_name(*number))
      text.append(" (").append(*name).append(")");
    if (core_dumped()) text += " (core dumped)";
    return text;
  }
  return "unrecognised wait status: " + std::to_string(raw_);
}

}  // namespace vanto::process
