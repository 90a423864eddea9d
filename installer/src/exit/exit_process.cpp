#include "exit/exit_process.hpp"

#include <cstdio>
#include <cstdlib>

namespace installer {

// Only the output streams: fflush(nullptr) would also take the lock of standard input, which a
// worker blocked in a read holds. std::cout and std::cerr write through these (synced).
void exit_process(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

void fatal_error(std::string_view message) {
  std::fprintf(stderr, "fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
  exit_process(101);
}

}  // namespace installer
