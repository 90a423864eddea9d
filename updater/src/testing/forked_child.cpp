/*
 * Forks a child that changes its user, runs the body and sends the resulting text, or the text of
 * an exception, back through a pipe. The exit code tells the parent how to take that text: as the
 * result or as part of an error. In the traced variant the child stops itself first, and the
 * parent then drives it with ptrace until it ends, calling the test's function after the first
 * successful rename. Both public functions go through run, which tells them apart by whether
 * `after_rename` is null.
 */
#include "testing/forked_child.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include "testing/needs_root.hpp"

namespace vanto::testing {
namespace {

// The child's exit codes other than 0 (body returned).
constexpr int BODY_THREW = 1;
constexpr int USER_NOT_CHANGED = 2;
constexpr int NOT_TRACEABLE = 3;

// The order matters: the groups and group ids change while the process is still root, because
// giving up the effective user id first would take away the right to change them. For
// EffectiveNobody `real` is 0, so only the effective ids become NOBODY.
bool become(ChildUser user) {
  if (user == ChildUser::Root) return true;
  const uid_t real = user == ChildUser::Nobody ? NOBODY : 0;
  return setgroups(0, nullptr) == 0 && setresgid(real, NOBODY, real) == 0 &&
         setresuid(real, NOBODY, real) == 0;
}

void write_all(int fd, const std::string& text) {
  // A pipe may take less than was offered, so the rest is sent again from `done`.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Leaves only through _exit, so the child never returns into the copied test runner or flushes its
// copied output buffers.
[[noreturn]] void child_main(int out, ChildUser user, bool traced,
                             const std::function<std::string()>& body) {
  if (!become(user)) _exit(USER_NOT_CHANGED);
  if (traced) {
    // Comes after the change of user, so a refusal is reported with its own exit code before the
    // body has run.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(NOT_TRACEABLE);
    raise(SIGSTOP);  // the parent sets its options before anything happens
  }
  try {
    write_all(out, body());
  } catch (const std::exception& e) {
    write_all(out, e.what());
    _exit(BODY_THREW);
  }
  _exit(0);
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  // A result of 0 means that every write end is closed.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

bool is_rename(std::uint64_t number) {
  return number == SYS_rename || number == SYS_renameat || number == SYS_renameat2;
}

// Lets the stopped child run to its end, stopping it at every system call's entry and exit.
// Returns its wait status.
int trace_to_end(pid_t child, const std::function<void()>& after_rename) {
  // TRACESYSGOOD marks system call stops by adding 0x80 to SIGTRAP, which sets them apart from
  // real signals. EXITKILL ends the child if the tracing process ends first.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  // The number of the call is given only at its entry, so this carries it over to the matching
  // exit, where the result is known.
  bool in_rename = false;
  bool renamed = false;
  int pass_signal = 0;
  for (;;) {
    // Once a rename has succeeded, PTRACE_CONT lets the child run without further system call
    // stops, so `after_rename` is called at most once.
    ptrace(renamed ? PTRACE_CONT : PTRACE_SYSCALL, child, nullptr, pass_signal);
    pass_signal = 0;
    int status = 0;
    if (waitpid(child, &status, 0) < 0) throw std::runtime_error("waitpid failed");
    if (WIFEXITED(status) || WIFSIGNALED(status)) return status;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // Other signals are handed on at the next resume, as the child would have received them
      // untraced. SIGSTOP is dropped so that it cannot halt the child.
      pass_signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) continue;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      in_rename = is_rename(info.entry.nr);
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && in_rename && info.exit.rval == 0) {
      // A failed rename has a negative result and does not get here; the watch then goes on to the
      // next one.
      renamed = true;
      after_rename();
    }
  }
}

std::string run(ChildUser user, const std::function<std::string()>& body,
                const std::function<void()>* after_rename) {
  if (user != ChildUser::Root && geteuid() != 0)
    throw NeedsRoot("a child as the user nobody (the tests run unprivileged)");
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    close(pipe_fds[0]);
    child_main(pipe_fds[1], user, after_rename != nullptr, body);
  }
  // The parent must drop its copy of the write end, or read_all would never see the end of the
  // pipe.
  close(pipe_fds[1]);

  int status = 0;
  std::string out;
  if (after_rename != nullptr) {
    waitpid(child, &status, 0);  // its own SIGSTOP, or its exit when it cannot be traced
    if (WIFSTOPPED(status)) status = trace_to_end(child, *after_rename);
    out = read_all(pipe_fds[0]);  // what the pipe holds: the child has ended
  } else {
    // Read before waiting: a child with more text than the pipe holds would block in write and
    // never end if the parent waited first.
    out = read_all(pipe_fds[0]);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(pipe_fds[0]);
  // A wait status of 0 means a normal exit with code 0, so `out` is what the body returned.
  if (status == 0) return out;
  if (WIFEXITED(status) && WEXITSTATUS(status) == NOT_TRACEABLE)
    throw TracingRefused("the system refuses to let a test trace its child (ptrace)");
  if (WIFEXITED(status) && WEXITSTATUS(status) == USER_NOT_CHANGED)
    throw std::runtime_error("the child could not change its user");
  if (WIFEXITED(status) && WEXITSTATUS(status) == BODY_THREW)
    throw std::runtime_error("the child threw: " + out);
  throw std::runtime_error("the child ended with wait status " + std::to_string(status));
}

}  // namespace

std::string run_in_child(ChildUser user, const std::function<std::string()>& body) {
  return run(user, body, nullptr);
}

std::string run_in_traced_child(ChildUser user, const std::function<std::string()>& body,
                                const std::function<void()>& after_rename) {
  return run(user, body, &after_rename);
}

}  // namespace vanto::testing
