/*
 * Runs a child program with its standard output caught through a pipe, and looks programs up on
 * PATH. run_program forks, execs in the child, reads in the parent until end of file, and reaps
 * the child last. Standard input and error are inherited from the parent.
 */
#include "testing/process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" char** environ;

namespace vanto::testing {

ProgramOutput run_program(const std::filesystem::path& cwd, const std::string& program,
                          const std::vector<std::string>& args, int program_fd) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(cwd.c_str()) != 0 || dup2(pipe_fds[1], STDOUT_FILENO) < 0) _exit(126);
    if (program_fd >= 0)
      fexecve(program_fd, argv.data(), environ);
    else
      execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent itself holds a write end, read would never report end of file.
  close(pipe_fds[1]);
  ProgramOutput output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_fds[0]);
  // Waiting comes after reading, because a child with more output than the pipe holds would block
  // in write and never exit.
  waitpid(child, &output.status, 0);
  return output;
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (!folders.empty()) {
    // For "/a:/b", end is 2, so "/a" is tried and three characters go; then end is npos and the
    // rest is the last folder.
    std::size_t end = folders.find(':');
    std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
  }
  return {};
}

}  // namespace vanto::testing
