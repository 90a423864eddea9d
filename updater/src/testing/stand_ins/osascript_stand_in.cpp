// A stand-in for macOS's `osascript`, as the administrator move calls it, built as an
// executable named `osascript` in a folder of its own so that a test can put that folder first
// on PATH.
//
// It accepts exactly two arguments, "-e" and one statement of the form
//   do shell script "<AppleScript string literal>" with administrator privileges
// where the literal may hold the escapes \\ \" \n \t \r and line breaks as they are. It reads
// the literal back into the shell command and runs it with `/bin/sh -c`, in place of itself,
// so that it exits with the command's status. There is no password prompt: the command runs
// with the stand-in's own rights. Anything else (other arguments, another statement, a bad
// literal, no "with administrator privileges") ends it with a message on standard error and
// exit status 2, running nothing.
//
// Controls, environment variables read in this order:
//   VANTO_OSASCRIPT_LOG=<file>  appends its arguments (without its own name) to <file> as one
//                               record of an argument log (testing/argument_log.hpp), first
//                               of all, whatever follows.
//   VANTO_OSASCRIPT_CANCEL=1    plays a cancelled password prompt: runs nothing and exits 1
//                               with osascript's "execution error: User canceled. (-128)".

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/argument_log.hpp"

namespace {

constexpr std::string_view STATEMENT_START = "do shell script \"";
constexpr std::string_view STATEMENT_END = " with administrator privileges";

[[noreturn]] void fail(const std::string& message, int status) {
  std::fprintf(stderr, "osascript stand-in: %s\n", message.c_str());
  std::exit(status);
}

bool setting_is(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set != nullptr && value == set;
}

// The shell command of `statement`, or nothing when it is not the administrator move's form.
std::optional<std::string> shell_command(std::string_view statement) {
  if (!statement.starts_with(STATEMENT_START)) return std::nullopt;
  statement.remove_prefix(STATEMENT_START.size());
  std::string command;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == '"') {
      if (statement.substr(i + 1) != STATEMENT_END) return std::nullopt;
      return command;
    }
    if (c != '\\') {
      command += c;
      continue;
    }
    if (++i == statement.size()) return std::nullopt;
    switch (statement[i]) {
      case '\\':
      case '"':
        command += statement[i];
        break;
      case 'n':
        command += '\n';
        break;
      case 't':
        command += '\t';
        break;
      case 'r':
        command += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;  // the literal is not closed
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const char* log = std::getenv("VANTO_OSASCRIPT_LOG"); log != nullptr && *log != '\0') {
    if (!vanto::testing::append_argument_record(log, args))
      fail(std::string("cannot write ") + log, 2);
  }
  if (args.size() != 2 || args[0] != "-e") fail("expected -e and one statement", 2);
  const std::optional<std::string> command = shell_command(args[1]);
  if (!command)
    fail("not a do shell script statement with administrator privileges: " + args[1], 2);

  if (setting_is("VANTO_OSASCRIPT_CANCEL", "1")) {
    std::fprintf(stderr, "0:%zu: execution error: User canceled. (-128)\n", args[1].size());
    return 1;
  }
  execl("/bin/sh", "sh", "-c", command->c_str(), static_cast<char*>(nullptr));
  fail(std::string("cannot run /bin/sh: ") + std::strerror(errno), 2);
}
