/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * returns only once a whole line has come from the server, so name() is ready for clients from
 * then on; the destructor stops and reaps the child.
 */
#include "window_testing/xvfb_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vanto::window_testing {
namespace {

// Limits each wait for data, not the whole start.
constexpr int START_TIMEOUT_MS = 20'000;

}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
  int numbers[2];
  if (pipe2(numbers, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    // -displayfd wants a descriptor that stays open across exec.
    const int fd = dup(numbers[1]);
    const std::string fd_text = std::to_string(fd);
    const int quiet = open("/dev/null", O_WRONLY);
    if (fd < 0 || quiet < 0 || dup2(quiet, STDERR_FILENO) < 0) _exit(126);
    execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end too, read() would never report the end of the pipe if Xvfb
  // died.
  close(numbers[1]);

  // Xvfb writes the number once it listens, or closes the pipe by ending.
  std::string number;
  pollfd ready{numbers[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && poll(&ready, 1, START_TIMEOUT_MS) > 0) {
    char buffer[16];
    const ssize_t n = read(numbers[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(numbers[0]);
  if (number.find('\n') == std::string::npos) {
    // The destructor does not run when a constructor throws, so the child must be ended and reaped
    // here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  // The text "99\n" becomes ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
}

XvfbDisplay::~XvfbDisplay() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace vanto::window_testing
