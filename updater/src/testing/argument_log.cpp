/*
 * Writes and reads back a log of argument lists in which each argument is preceded by its length.
 * The writer builds a whole record in memory before it opens the log. The reader consumes a view
 * of the content from the front, one number or argument at a time, until nothing is left, and
 * throws where the layout does not fit.
 */
#include "testing/argument_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace vanto::testing {
namespace {

// Reads a decimal number ended by `end` from the front of `text`.
std::size_t take_number(std::string_view& text, char end) {
  // With "3\n2:-n\n" and a line break as `end`, `stop` is 1, 3 is returned and "2:-n\n" stays in
  // `text`.
  const std::size_t stop = text.find(end);
  if (stop == 0 || stop == std::string_view::npos)
    throw std::runtime_error("malformed argument log");
  std::size_t number = 0;
  for (char c : text.substr(0, stop)) {
    if (c < '0' || c > '9') throw std::runtime_error("malformed argument log");
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  text.remove_prefix(stop + 1);
  return number;
}

}  // namespace

bool append_argument_record(const std::filesystem::path& log, const ArgumentRecord& args) {
  std::string record = std::to_string(args.size()) + "\n";
  for (const std::string& arg : args) record += std::to_string(arg.size()) + ":" + arg + "\n";
  // O_APPEND places each write at the current end of the log, so a later call does not overwrite
  // an earlier record.
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written =
      write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
  // A short write counts as a failure. close stands first so that the descriptor is released even
  // then.
  return close(fd) == 0 && written;
}

std::vector<ArgumentRecord> read_argument_records(const std::filesystem::path& log) {
  std::ifstream in(log, std::ios::binary);
  const std::string content(std::istreambuf_iterator<char>(in), {});
  std::string_view rest = content;
  std::vector<ArgumentRecord> records;
  while (!rest.empty()) {
    // Added before its count is read, so a call without arguments ("0\n") still yields an empty
    // record.
    ArgumentRecord& record = records.emplace_back();
    for (std::size_t count = take_number(rest, '\n'); count > 0; --count) {
      const std::size_t length = take_number(rest, ':');
      if (rest.size() < length + 1 || rest[length] != '\n')
        throw std::runtime_error("malformed argument log");
      record.emplace_back(rest.substr(0, length));
      // Drops the argument with its line break. As the length decides where it ends, an argument
      // may itself hold colons and line breaks.
      rest.remove_prefix(length + 1);
    }
  }
  return records;
}

}  // namespace vanto::testing
