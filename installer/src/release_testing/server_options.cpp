/*
 * Turns the argument list into ServerOptions in two passes. The first takes the arguments as pairs
 * of name and value and hands each value to the reader registered for that name; the second checks
 * that the required options ended up non-empty. The first fault returns at once, so a bad pair is
 * reported before a missing option.
 */
#include "release_testing/server_options.hpp"

#include <charconv>
#include <functional>
#include <map>

namespace release_testing {
namespace {

using vanto::Err;
using vanto::MessageFailure;

template <class Number>
bool read_number(const std::string& text, Number& number) {
  // Text that does not fit the type is an error, so 65536 fails for the 16-bit port. "80x" parses
  // as 80 but stops before the end, which the second test below rejects.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* const SERVER_USAGE =
    "usage: release_server --cert PEM --key PEM --package FILE --signature FILE --version V\n"
    "                      [--port N] [--port-file FILE] [--log FILE] [--slow MS] [--gate DIR]\n";

vanto::Result<ServerOptions, MessageFailure> parse_server_options(
    const std::vector<std::string>& args) {
  ServerOptions options;
  // Each option's reader; false when its value is bad.
  const std::map<std::string, std::function<bool(const std::string&)>> readers = {
      {"--cert", [&](const std::string& v) { return options.cert = v, true; }},
      {"--key", [&](const std::string& v) { return options.key = v, true; }},
      {"--package", [&](const std::string& v) { return options.package = v, true; }},
      {"--signature", [&](const std::string& v) { return options.signature = v, true; }},
      {"--version", [&](const std::string& v) { return options.version = v, !v.empty(); }},
      {"--port", [&](const std::string& v) { return read_number(v, options.port); }},
      {"--port-file", [&](const std::string& v) { return options.port_file = v, true; }},
      {"--log", [&](const std::string& v) { return options.log = v, true; }},
      {"--slow", [&](const std::string& v) { return read_number(v, options.slow_ms); }},
      {"--gate", [&](const std::string& v) { return options.gate = v, true; }},
  };
  // Names sit at even positions, so a value that looks like an option is still taken as a value; a
  // repeated option overwrites the earlier one.
  for (std::size_t at = 0; at < args.size(); at += 2) {
    const auto reader = readers.find(args[at]);
    if (reader == readers.end()) return Err(MessageFailure("unknown option " + args[at]));
    // Must come before args[at + 1] is read below.
    if (at + 1 == args.size()) return Err(MessageFailure(args[at] + " needs a value"));
    if (!reader->second(args[at + 1]))
      return Err(MessageFailure("bad value for " + args[at] + ": " + args[at + 1]));
  }
  // An empty path counts as missing, and the order of this list decides which name is reported.
  for (const auto& [name, given] : {std::pair{"--cert", !options.cert.empty()},
                                    {"--key", !options.key.empty()},
                                    {"--package", !options.package.empty()},
                                    {"--signature", !options.signature.empty()},
                                    {"--version", !options.version.empty()}}) {
    if (!given) return Err(MessageFailure(std::string(name) + " is required"));
  }
  return options;
}

}  // namespace release_testing
