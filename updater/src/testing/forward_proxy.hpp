#pragma once

// An HTTP proxy on 127.0.0.1 for tests: forwards requests in absolute form ("GET http://...")
// and tunnels CONNECT, to IPv4 addresses only or to the test hosts it was given, one connection
// at a time, and remembers the request line of every request it was asked to carry.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/scripted_server.hpp"

namespace vanto::testing {

class ForwardProxy {
 public:
  // Carries to the authority named in each request; one that is a key of `routes`
  // ("updates.quillo.test:443") goes to that port of 127.0.0.1 instead, as if a name server
  // knew the test host.
  explicit ForwardProxy(std::map<std::string, std::uint16_t> routes = {});

  // "http://127.0.0.1:PORT", fit for http_proxy and https_proxy.
  std::string url() const { return server_.url(""); }
  // The request lines received so far, in order ("GET http://127.0.0.1:8080/x HTTP/1.1").
  std::vector<std::string> request_lines() const;

 private:
  void carry(Connection& client);

  const std::map<std::string, std::uint16_t> routes_;
  mutable std::mutex mutex_;
  std::vector<std::string> request_lines_;
  ScriptedServer server_;  // last: its thread stops before the rest goes
};

}  // namespace vanto::testing
