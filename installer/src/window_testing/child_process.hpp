#pragma once

// A program of the tests run as a child process with pipes to its standard input and output,
// driven while it runs: lines written to it, lines read from it with a deadline, its end
// awaited with a deadline. Throws std::runtime_error when the system refuses a step.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vanto::window_testing {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] the program's path) with the caller's environment changed by
  // `environment` ("NAME=value" sets, "NAME" alone removes). Its standard error is the
  // caller's unless `capture_errors`, when it joins the output pipe.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {},
                        bool capture_errors = false);
  // Kills the child if it still runs, and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Writes `line` and a line feed to the child's standard input; false when it has gone.
  bool write_line(const std::string& line);
  // Closes the child's standard input.
  void close_input();
  // The next line of its output without the line feed; nullopt at the end of the output or
  // when `timeout` passes first.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  // All the output that is left, up to its end or until `timeout` passes.
  std::string read_rest(std::chrono::milliseconds timeout);
  // Its wait status once it has ended within `timeout`; nullopt when it still runs.
  std::optional<int> wait(std::chrono::milliseconds timeout);

 private:
  // Reads what is available into `unread_`; false at the end of the output or on timeout.
  bool fill(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string unread_;
  std::optional<int> status_;
};

// Runs `argv` to its end (at most `timeout`, then it is killed) and returns its standard output;
// its status goes to `status` when given.
std::string run_and_capture(const std::vector<std::string>& argv,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20),
                            int* status = nullptr);

}  // namespace vanto::window_testing
