#pragma once

// The command line of the release server (tools/release_server.cpp).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace release_testing {

struct ServerOptions {
  std::filesystem::path cert;       // --cert: the server's certificate chain (PEM)
  std::filesystem::path key;        // --key: its private key (PEM)
  std::filesystem::path package;    // --package: the release package
  std::filesystem::path signature;  // --signature: the package's minisign signature file
  std::string version;              // --version: the release's version
  std::uint16_t port = 0;           // --port: on 127.0.0.1; 0 for a free one
  std::optional<std::filesystem::path> port_file;  // --port-file: gets the port once listening
  std::optional<std::filesystem::path> log;        // --log: one line per request
  unsigned slow_ms = 0;  // --slow: the pause between the package's pieces (slow mode)
  std::optional<std::filesystem::path> gate;  // --gate: the folder of the screens' gate files
};

// How to call the server, for its usage message.
extern const char* const SERVER_USAGE;

// The options of `args` (the program's arguments without its name). Fails naming the first
// option that is unknown, lacks its value or has a bad one, or the first required one missing.
vanto::Result<ServerOptions, vanto::MessageFailure> parse_server_options(
    const std::vector<std::string>& args);

}  // namespace release_testing
