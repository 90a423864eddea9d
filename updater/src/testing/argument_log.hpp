#pragma once

// The log in which the tests' stand-ins for system tools record how they were called: one
// record per call, appended in one write, readable back exactly whatever the arguments hold
// (blanks, quotes, line breaks, bytes that are not UTF-8).
//
// A record is the number of arguments in decimal and a line break, then for each argument
// its length in bytes in decimal, a colon, its bytes and a line break:
//   3\n2:-n\n17:/tmp/a/quillo.app\n6:--args\n

#include <filesystem>
#include <string>
#include <vector>

namespace vanto::testing {

using ArgumentRecord = std::vector<std::string>;

// Appends one record of `args` to `log`, creating it when missing. Returns false when the
// log cannot be opened or written.
bool append_argument_record(const std::filesystem::path& log, const ArgumentRecord& args);

// Every record of `log` in order; none when it does not exist. Throws std::runtime_error on a
// malformed log.
std::vector<ArgumentRecord> read_argument_records(const std::filesystem::path& log);

}  // namespace vanto::testing
