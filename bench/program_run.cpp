#include "program_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

extern "C" char** environ;

namespace vanto_bench {

vanto::Result<ProgramRun, vanto::MessageFailure> run_program(const std::vector<std::string>& argv) {
  int out_pipe[2];
  if (pipe(out_pipe) != 0) return vanto::Err(vanto::MessageFailure("pipe failed"));
  fcntl(out_pipe[0], F_SETFD, FD_CLOEXEC);
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out_pipe[1]);

  ProgramRun run;
  auto started = std::chrono::steady_clock::now();
  pid_t child = -1;
  int spawned = posix_spawnp(&child, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    return vanto::Err(
        vanto::MessageFailure("cannot start " + argv[0] + ": " + std::strerror(spawned)));
  }
  char chunk[4096];
  for (ssize_t n; (n = read(out_pipe[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    run.out.append(chunk, static_cast<std::size_t>(n));
  }
  close(out_pipe[0]);
  rusage usage{};
  while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
#if defined(__APPLE__)
  run.peak_rss_bytes = static_cast<std::uint64_t>(usage.ru_maxrss);
#else
  run.peak_rss_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // in KiB here
#endif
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

std::string self_path(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace vanto_bench
