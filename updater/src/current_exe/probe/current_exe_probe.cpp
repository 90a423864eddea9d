// Prints what current_exe() returns, one line a read: "path\t<path>" or
// "failure\t<kind name>\t<message>". The one argument is the number of reads (default 1); each
// read's copy is changed after printing, so a later read shows whether copies are independent.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "current_exe/current_exe.hpp"

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::atoi(argv[1]) : 1;
  for (int i = 0; i < reads; ++i) {
    auto exe = vanto_utils::current_exe::current_exe();
    std::string line;
    if (exe) {
      line = "path\t" + exe->string();
      *exe += "-changed";
    } else {
      line =
          "failure\t" + std::string(vanto::name(exe.error().kind())) + "\t" + exe.error().message();
    }
    // Every byte of the line, so that a NUL in a path or a message shows.
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
