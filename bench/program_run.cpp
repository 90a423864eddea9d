#include "program_run.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace download_bench {

vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv) {
  // Everything the child needs is made before the fork, which it follows with exec alone
  // (execvp looks the program up without allocating).
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return vanto::Err(vanto::MessageFailure("pipe failed"));

  ProgramRun run;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (dup2(out_pipe[1], STDOUT_FILENO) >= 0) execvp(words[0], words.data());
    _exit(127);
  }
  close(out_pipe[1]);
  if (child < 0) {
    close(out_pipe[0]);
    return vanto::Err(
        vanto::MessageFailure("cannot start " + argv[0] + ": " + std::strerror(errno)));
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

}  // namespace download_bench
