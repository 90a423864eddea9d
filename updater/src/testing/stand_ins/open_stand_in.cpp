// A stand-in for macOS's `open` tool, built as an executable named `open` in a folder of its
// own so that a test (or the demo) can put that folder first on PATH.
//
// It accepts any arguments. What it does is set by environment variables, in this order:
//   VANTO_OPEN_LOG=<file>       appends its arguments (without its own name) to <file> as one
//                               record of an argument log (testing/argument_log.hpp).
//   VANTO_OPEN_PARENT_PEAK=<file>
//                               writes the peak resident memory of the program that called it,
//                               in bytes and a line feed, to <file> (VmHWM of its parent in
//                               /proc; Linux only): a benchmark's figure for a program whose
//                               last act is to call `open`.
//   VANTO_OPEN_WAIT_FOR=<file>  waits until <file> exists before going on (gives up after
//                               120 seconds with exit status 124).
//   VANTO_OPEN_START=1          starts the bundle named by its arguments, as `open` does:
//                               arguments `[-n] <bundle> [--args <argument>...]` start
//                               <bundle>/Contents/MacOS/<name> with the arguments after
//                               "--args", in a session of its own, with standard input from
//                               /dev/null and standard output and error inherited, and does
//                               not wait for it. <name> is the CFBundleExecutable string of
//                               <bundle>/Contents/Info.plist (entities are not decoded), or,
//                               without one, the bundle folder's name without ".app". Other
//                               arguments, or a program that cannot be started, end it with a
//                               message on standard error and exit status 1.
//   VANTO_OPEN_SIGNAL=<N>       ends it by signal N, at its default action and with no core
//                               file written; a signal whose default is to be ignored leaves
//                               it running on to the exit below.
//   VANTO_OPEN_EXIT=<N>         its exit status (0 when unset).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/argument_log.hpp"

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;

std::optional<std::string> setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return value;
}

[[noreturn]] void fail(const std::string& message, int status) {
  std::fprintf(stderr, "open stand-in: %s\n", message.c_str());
  std::exit(status);
}

int number(const std::string& text, const char* name) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  fail(std::string(name) + " is not a number: " + text, 2);
}

void wait_for(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline)
      fail("gave up waiting for " + file.string(), 124);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The <string> after <key>CFBundleExecutable</key> in the bundle's Info.plist.
std::optional<std::string> plist_executable(const fs::path& bundle) {
  std::ifstream in(bundle / "Contents" / "Info.plist", std::ios::binary);
  const std::string plist(std::istreambuf_iterator<char>(in), {});
  const std::size_t key = plist.find("<key>CFBundleExecutable</key>");
  if (key == std::string::npos) return std::nullopt;
  const std::size_t open = plist.find("<string>", key);
  const std::size_t close = plist.find("</string>", open);
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  return plist.substr(open + 8, close - open - 8);
}

fs::path bundle_executable(const fs::path& bundle) {
  if (std::optional<std::string> name = plist_executable(bundle))
    return bundle / "Contents" / "MacOS" / *name;
  fs::path folder = bundle.filename().empty() ? bundle.parent_path() : bundle;
  std::string name = folder.filename().string();
  if (name.size() > 4 && name.ends_with(".app")) name.resize(name.size() - 4);
  return bundle / "Contents" / "MacOS" / name;
}

void start_bundle(const std::vector<std::string>& args) {
  std::size_t at = 0;
  if (at < args.size() && args[at] == "-n") ++at;
  if (at >= args.size()) fail("no bundle to start", 1);
  const fs::path bundle = args[at++];
  if (at < args.size() && args[at] != "--args") fail("unexpected argument " + args[at], 1);
  if (at < args.size()) ++at;

  const std::string program = bundle_executable(bundle).string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (; at < args.size(); ++at) argv.push_back(const_cast<char*>(args[at].c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int error =
      posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) fail("cannot start " + program + ": " + std::strerror(error), 1);
}

// VmHWM of the parent process in bytes; 0 when the system does not tell.
unsigned long long parent_peak_memory() {
  std::ifstream status("/proc/" + std::to_string(getppid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  }
  return 0;
}

void end_by_signal(int signal) {
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (std::optional<std::string> log = setting("VANTO_OPEN_LOG")) {
    if (!vanto::testing::append_argument_record(*log, args)) fail("cannot write " + *log, 1);
  }
  if (std::optional<std::string> file = setting("VANTO_OPEN_PARENT_PEAK")) {
    const unsigned long long peak = parent_peak_memory();
    if (peak == 0 || !(std::ofstream(*file) << peak << "\n")) fail("cannot write " + *file, 1);
  }
  if (std::optional<std::string> file = setting("VANTO_OPEN_WAIT_FOR")) wait_for(*file);
  if (setting("VANTO_OPEN_START") == "1") start_bundle(args);
  if (std::optional<std::string> signal = setting("VANTO_OPEN_SIGNAL"))
    end_by_signal(number(*signal, "VANTO_OPEN_SIGNAL"));
  std::optional<std::string> status = setting("VANTO_OPEN_EXIT");
  return status ? number(*status, "VANTO_OPEN_EXIT") : 0;
}
