/*
 * Runs a program with its standard input and output on pipes and talks to it under time limits.
 * The constructor forks and keeps one end of each pipe; fill() is the one place that reads, adding
 * to unread_, from which read_line() and read_rest() take their text. wait() collects the exit
 * status once and remembers it, and the destructor kills and collects a child that has none yet.
 * run_and_capture() does the whole sequence for a program that needs no input.
 */
#include "window_testing/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

extern "C" char** environ;

namespace vanto::window_testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so call it directly after the step that failed.
[[noreturn]] void fail(const char* step) {
  throw std::runtime_error(std::string(step) + ": " + std::strerror(errno));
}

int remaining_ms(Clock::time_point deadline) {
  // Never negative, because poll() takes a negative timeout as no limit.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The caller's environment with `changes` made in order ("NAME=value" sets, "NAME" removes).
std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    // The "=" keeps a change to PATH from also dropping PATH_INFO. Without an "=" in the change,
    // substr takes the whole text as the name.
    const std::string prefix = change.substr(0, equals) + "=";
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (equals != std::string::npos) entries.push_back(change);
  }
  return entries;
}

// Pointers to `words` and a null pointer after them, as exec takes a list.
std::vector<char*> exec_list(const std::vector<std::string>& words) {
  // The pointers lead into `words`, which must stay alive and unchanged until exec.
  std::vector<char*> list;
  for (const std::string& word : words) list.push_back(const_cast<char*>(word.c_str()));
  list.push_back(nullptr);
  return list;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, bool capture_errors) {
  int to_child[2];
  int from_child[2];
  // Close-on-exec drops the child's spare pipe ends; the copies dup2 makes stay open. Otherwise
  // the child would hold a write end of its own input and never see it end.
  if (pipe2(to_child, O_CLOEXEC) != 0) fail("pipe2");
  if (pipe2(from_child, O_CLOEXEC) != 0) fail("pipe2");
  // Made before the fork: the child of a process with threads may take no lock until exec.
  const std::vector<char*> args = exec_list(argv);
  const std::vector<std::string> child_env = child_environment(environment);
  const std::vector<char*> envp = exec_list(child_env);

  pid_ = fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) {
    if (dup2(to_child[0], STDIN_FILENO) < 0 || dup2(from_child[1], STDOUT_FILENO) < 0 ||
        (capture_errors && dup2(from_child[1], STDERR_FILENO) < 0))
      _exit(126);
    // Returns only on failure, and searches no PATH, so argv[0] must be a path to the program.
    // _exit skips the exit handlers and buffered output copied from the parent.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  // While the parent held the write end of the output pipe, reading would never reach its end.
  close(to_child[0]);
  close(from_child[1]);
  input_ = to_child[1];
  output_ = from_child[0];
}

ChildProcess::~ChildProcess() {
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
  // Once a status is collected the system may reuse the process id, so only an uncollected child
  // is killed. The waitpid keeps it from staying behind as a zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
}

bool ChildProcess::write_line(const std::string& line) {
  if (input_ < 0) return false;
  const std::string bytes = line + "\n";
  // A child that has gone would otherwise end the caller with SIGPIPE.
  const sighandler_t previous = signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  // A pipe may take only part of the bytes at once; when the child has closed its end, write fails
  // and the result is false.
  while (written < bytes.size()) {
    const ssize_t n = ::write(input_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  signal(SIGPIPE, previous);
  return written == bytes.size();
}

void ChildProcess::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// True means look again, even if a signal interrupted the call and nothing was added; false means
// the deadline passed, reading failed or the output ended.
bool ChildProcess::fill(Clock::time_point deadline) {
  if (output_ < 0) return false;
  pollfd ready{output_, POLLIN, 0};
  const int polled = poll(&ready, 1, remaining_ms(deadline));
  if (polled < 0 && errno == EINTR) return true;
  if (polled <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(output_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  // Zero bytes is the end of the output. Marking the pipe closed makes later calls return at once.
  if (n <= 0) {
    close(output_);
    output_ = -1;
    return false;
  }
  unread_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    const std::size_t end = unread_.find('\n');
    if (end != std::string::npos) {
      std::string line = unread_.substr(0, end);
      unread_.erase(0, end + 1);
      return line;
    }
    // An unfinished last line stays in unread_ for read_rest(): after "ab\ncd" this gives "ab",
    // then nothing, and "cd" is left.
    if (!fill(deadline)) return std::nullopt;
  }
}

std::string ChildProcess::read_rest(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // Stops at the end of the output or at the deadline, and the caller gets what has arrived either
  // way.
  while (fill(deadline)) {
  }
  return std::exchange(unread_, {});
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!status_) {
    int status;
    // waitpid has no time limit, so it is polled every 5 ms. It runs before the deadline check, so
    // a timeout of zero still looks once.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      status_ = status;
      break;
    }
    if (ended < 0 && errno != EINTR) fail("waitpid");
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

std::string run_and_capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                            int* status) {
  ChildProcess child(argv);
  // A child that reads its input sees the end of it at once instead of waiting.
  child.close_input();
  std::string output = child.read_rest(timeout);
  const std::optional<int> ended = child.wait(std::chrono::seconds(2));
  // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS; -1 means the child was
  // still running, and the destructor then kills it.
  if (status != nullptr) *status = ended.value_or(-1);
  return output;
}

}  // namespace vanto::window_testing
