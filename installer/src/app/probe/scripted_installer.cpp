// The installer window with a scripted worker, for the window tests: the same start as the
// shipped program, with each install run reading its phases from standard input, one a line:
//   finding | installing | download VERSION DOWNLOADED [TOTAL] | fail MESSAGE... | exit STATUS
// Each run publishes FindingLatest first, as an install run does, then prints "worker N
// started" and "published LINE" after each phase;
// "fail" publishes Failed and ends the run, as a failed install does; "exit" prints "exiting"
// without a line feed (the ending flushes it) and ends the process from the worker.

#include <atomic>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "app/run_installer.hpp"
#include "exit/exit_process.hpp"

namespace {

std::atomic<int> runs{0};

install::Phase parse(const std::string& line, bool& last) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "installing") return install::Installing{};
  if (command == "download") {
    install::Downloading downloading;
    words >> downloading.version >> downloading.downloaded;
    std::uint64_t total;
    if (words >> total) downloading.total = total;
    return downloading;
  }
  if (command == "fail") {
    last = true;
    std::string message;
    std::getline(words >> std::ws, message);
    return install::Failed{message};
  }
  return install::FindingLatest{};
}

void scripted_run(install::SetPhase& set_phase) {
  set_phase(install::FindingLatest{});
  std::printf("worker %d started\n", ++runs);
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);) {
    if (line.rfind("exit ", 0) == 0) {
      std::printf("exiting");
      installer::exit_process(std::stoi(line.substr(5)));
    }
    bool last = false;
    set_phase(parse(line, last));
    std::printf("published %s\n", line.c_str());
    std::fflush(stdout);
    if (last) return;
  }
}

}  // namespace

int main() { installer::run_installer(scripted_run); }
