#pragma once

// How a child process ended: its wait status as waitpid reports it, and the status's text.

#include <optional>
#include <string>

namespace vanto::process {

class ExitStatus {
 public:
  // The status word that waitpid stored.
  explicit ExitStatus(int raw) : raw_(raw) {}

  int raw() const { return raw_; }
  // Whether the child exited normally with code 0.
  bool success() const { return raw_ == 0; }
  // The exit code when the child exited normally.
  std::optional<int> code() const;
  // The signal's number when a signal ended the child.
  std::optional<int> signal() const;
  // Whether the child, ended by a signal, left a core file.
  bool core_dumped() const;

  // "exit status: N"; "signal: N (SIGNAME)", the name left out for a number that has none,
  // then " (core dumped)" when a core was left; "unrecognised wait status: N" otherwise.
  std::string to_string() const;

 private:
  int raw_;
};

}  // namespace vanto::process
