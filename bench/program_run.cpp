#include "program_run.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vanto_bench {

vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv) {
  // Everything the child needs is made before the fork, which it follows with exec alone
  // (execvp looks the program up without allocating).
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  // The child's output, and a pipe that carries its errno when the exec fails and closes
  // unwritten when it succeeds.
  int out_pipe[2];
  int exec_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return vanto::Err(vanto::MessageFailure("pipe failed"));
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return vanto::Err(vanto::MessageFailure("pipe failed"));
  }

  ProgramRun run;
  const auto started = std::chrono::steady_clock::now();
  // fork and exec, not posix_spawn: a child that shares this process's memory until its exec
  // (vfork) would report at least this process's peak memory as its own.
  const pid_t child = fork();
  const int fork_error = errno;
  if (child == 0) {
    if (dup2(out_pipe[1], STDOUT_FILENO) >= 0) execvp(words[0], words.data());
    const int error = errno;
    (void)!write(exec_pipe[1], &error, sizeof error);
    _exit(127);
  }
  close(out_pipe[1]);
  close(exec_pipe[1]);
  int exec_error = 0;
  const bool exec_failed =
      child > 0 && read(exec_pipe[0], &exec_error, sizeof exec_error) == sizeof exec_error;
  close(exec_pipe[0]);
  if (child < 0 || exec_failed) {
    close(out_pipe[0]);
    if (exec_failed) waitpid(child, nullptr, 0);
    return vanto::Err(vanto::MessageFailure("cannot start " + argv[0] + ": " +
                                            std::strerror(child < 0 ? fork_error : exec_error)));
  }
  char chunk[4096];
  for (ssize_t n; (n = read(out_pipe[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.out.append(chunk, static_cast<std::size_t>(n));
  }
  close(out_pipe[0]);
  while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return run;
}

vanto::Result<ProgramRun, vanto::MessageFailure> run_checked(const std::vector<std::string>& argv) {
  auto run = run_program(argv);
  if (!run) return run;
  if (run->status != 0) {
    std::string line;
    for (const std::string& word : argv) line += (line.empty() ? "" : " ") + word;
    return vanto::Err(vanto::MessageFailure("`" + line + "` failed (wait status " +
                                            std::to_string(run->status) + ")"));
  }
  return run;
}

vanto::Result<void, vanto::MessageFailure> run_all_checked(
    const std::vector<std::vector<std::string>>& commands) {
  for (const std::vector<std::string>& command : commands)
    if (auto run = run_checked(command); !run) return vanto::Err(std::move(run).error());
  return {};
}

std::string self_path(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace vanto_bench
