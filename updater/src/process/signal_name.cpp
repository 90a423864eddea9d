/*
 * Maps a signal number to its symbolic name by a linear search of a constant table.
 * ExitStatus::to_string() uses the result for the bracketed part of its text and leaves that part
 * out when the search finds nothing.
 */
#include "process/signal_name.hpp"

#include <csignal>

namespace vanto::process {
namespace {

struct NamedSignal {
  int number;
  // Views a string literal, so a name handed out by signal_name stays valid for the whole run of
  // the program.
  std::string_view name;
};

// By the system's own numbers, which differ between Linux and macOS for some of them.
constexpr NamedSignal SIGNALS[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},   {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"},     {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},     {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"},     {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"},   {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"},     {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"},   {SIGCHLD, "SIGCHLD"},
    {SIGCONT, "SIGCONT"},     {SIGSTOP, "SIGSTOP"}, {SIGTSTP, "SIGTSTP"},   {SIGTTIN, "SIGTTIN"},
    {SIGTTOU, "SIGTTOU"},     {SIGURG, "SIGURG"},   {SIGXCPU, "SIGXCPU"},   {SIGXFSZ, "SIGXFSZ"},
    {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGWINCH, "SIGWINCH"}, {SIGSYS, "SIGSYS"},
};

}  // namespace

std::optional<std::string_view> signal_name(int signal) {
  for (const NamedSignal& named : SIGNALS)
    if (named.number == signal) return named.name;
  // Reached for 0, for real-time signals and for any other number without an entry.
  return std::nullopt;
}

}  // namespace vanto::process
