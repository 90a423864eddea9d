/*
 * Exercises run() with real child processes and ExitStatus with status words built by hand. The sh
 * helper wraps a script in `sh -c`, so a test picks the child's exit code, signal or output and
 * compares it with what run() gives back. The last test starts no child: it composes each status
 * word with the system's macros, which covers ends that are awkward to provoke, such as a core
 * dump or a stop.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "process/exit_status.hpp"
#include "process/run.hpp"
#include "testing/files.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto::process {
namespace {

namespace fs = std::filesystem;

// Runs a shell script in a child of its own; the script's positional parameters follow it.
Result<ExitStatus, IoError> sh(const std::string& script, std::vector<std::string> args = {}) {
  // The word after a `-c` script becomes $0, not a positional parameter. The extra "sh" fills that
  // place; without it the first of args would be taken as $0 and be missing from "$@".
  args.insert(args.begin(), {"-c", script, "sh"});
  return run("sh", args);
}

TEST(Run, GivesTheExitCodeAndItsText) {
  // 127 here is the shell's own exit code, passed through as an ordinary end; a program that
  // cannot be started gives an error from run() instead.
  for (int code : {0, 1, 2, 127, 255}) {
    auto status = sh("exit " + std::to_string(code));
    ASSERT_TRUE(status) << status.error().message();
    EXPECT_EQ(status->code(), code);
    EXPECT_EQ(status->success(), code == 0);
    EXPECT_EQ(status->signal(), std::nullopt);
    EXPECT_EQ(status->to_string(), "exit status: " + std::to_string(code));
  }
}

TEST(Run, GivesTheSignalThatEndedTheChild) {
  struct Case {
    std::string signal;
    int number;
    std::string text;
  } cases[] = {
      {"KILL", SIGKILL, "signal: 9 (SIGKILL)"},
      {"TERM", SIGTERM, "signal: 15 (SIGTERM)"},
      {"SEGV", SIGSEGV, "signal: 11 (SIGSEGV)"},
  };
  // `$$` is the shell's own process id, so the signal ends the very child that run() waits for.
  for (const Case& c : cases) {
    // No core limit: the child ends without writing a core file into the current folder.
    auto status = sh("ulimit -c 0; kill -" + c.signal + " $$");
    ASSERT_TRUE(status) << status.error().message();
    EXPECT_FALSE(status->success());
    EXPECT_EQ(status->code(), std::nullopt);
    EXPECT_EQ(status->signal(), c.number);
    EXPECT_FALSE(status->core_dumped());
    EXPECT_EQ(status->to_string(), c.text);
  }
}

TEST(Run, PassesEachArgumentUnchangedWithoutAShell) {
  testing::ScratchDir scratch;
  const std::vector<std::string> args = {"a b", "'\"$HOME`x`\\", "line\nbreak",
                                         "",    "caf\xc3\xa9",   "\xff"};
  // printf reuses its format for each argument and ends each with a NUL. No argument can contain
  // that byte, so the empty string and the one with a line break stay distinct in the file.
  auto status = sh("printf '%s\\0' \"$@\" > " + (scratch / "args").string(), args);
  ASSERT_TRUE(status) << status.error().message();
  EXPECT_TRUE(status->success());
  std::string expected;
  for (const std::string& arg : args) expected += arg + '\0';
  EXPECT_EQ(vanto::testing::read_file(scratch / "args"), expected);
}

TEST(Run, AProgramNotOnThePathFailsWithTheSystemsError) {
  auto status = run("vanto-no-such-program", {});
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().kind(), IoErrorKind::NotFound);
  EXPECT_EQ(status.error().raw_os_error(), ENOENT);
  EXPECT_EQ(status.error().message(), "No such file or directory (os error 2)");
}

TEST(ExitStatus, TextOfEveryKindOfEnd) {
  // A real-time signal, which signal_name's table does not hold, so the text must leave out the
  // bracketed name.
  const int unnamed = SIGRTMIN + 1;
  struct Case {
    int raw;
    std::string text;
  } cases[] = {
      {W_EXITCODE(0, 0), "exit status: 0"},
      {W_EXITCODE(1, 0), "exit status: 1"},
      {W_EXITCODE(0, SIGKILL), "signal: 9 (SIGKILL)"},
      {W_EXITCODE(0, SIGABRT) | WCOREFLAG, "signal: 6 (SIGABRT) (core dumped)"},
      {W_EXITCODE(0, SIGSEGV) | WCOREFLAG, "signal: 11 (SIGSEGV) (core dumped)"},
      {W_EXITCODE(0, unnamed), "signal: " + std::to_string(unnamed)},
      {W_EXITCODE(0, unnamed) | WCOREFLAG, "signal: " + std::to_string(unnamed) + " (core dumped)"},
      {W_STOPCODE(SIGSTOP), "unrecognised wait status: " + std::to_string(W_STOPCODE(SIGSTOP))},
  };
  for (const Case& c : cases) {
    const ExitStatus status(c.raw);
    EXPECT_EQ(status.to_string(), c.text);
    // The statuses are built as the system builds them: its own macros read them back.
    EXPECT_EQ(status.core_dumped(), WIFSIGNALED(c.raw) && WCOREDUMP(c.raw)) << c.text;
  }
}

}  // namespace
}  // namespace vanto::process
