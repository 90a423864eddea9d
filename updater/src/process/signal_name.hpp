#pragma once

// The names of the standard POSIX signals, as a wait status's text shows them ("SIGKILL"
// where strsignal would say "Killed").

#include <optional>
#include <string_view>

namespace vanto::process {

// "SIGKILL" for SIGKILL, and so on for every standard POSIX signal of this system; nullopt
// for any other number.
std::optional<std::string_view> signal_name(int signal);

}  // namespace vanto::process
