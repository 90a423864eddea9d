/*
 * Carries each client connection to the server that its request names. carry reads the request
 * head, records its first line, works out host and port from the target, connects and then relays
 * bytes between the two sides. A CONNECT request becomes a tunnel; other methods have their head
 * rewritten to the form that an origin server expects. Requests that cannot be understood end
 * without an answer, and a failed connection is answered with 502.
 */
#include "testing/forward_proxy.hpp"

#include <unistd.h>

#include <cstdint>
#include <string_view>

namespace vanto::testing {
namespace {

// Splits "host:port" into its parts; false when the port is not a number.
bool split_authority(std::string_view authority, std::string& host, std::uint16_t& port) {
  std::size_t colon = authority.rfind(':');
  host = std::string(authority.substr(0, colon));
  if (colon == std::string_view::npos) {
    port = 80;
    return true;
  }
  unsigned value = 0;
  for (char c : authority.substr(colon + 1)) {
    // Testing `value` before it grows keeps it at 655359 at most, so a long row of digits cannot
    // overflow it.
    if (c < '0' || c > '9' || value > 65535) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  port = static_cast<std::uint16_t>(value);
  // Refuses port 0 and also an empty port as in "host:", which leaves `value` at 0. `port` holds a
  // usable number only when this is true.
  return value != 0 && value <= 65535;
}

}  // namespace

// server_ is declared last and so built last: the routes, the mutex and the list exist before
// carry can be called.
ForwardProxy::ForwardProxy(std::map<std::string, std::uint16_t> routes)
    : routes_(std::move(routes)), server_([this](Connection& c) { carry(c); }) {}

std::vector<std::string> ForwardProxy::request_lines() const {
  std::lock_guard lock(mutex_);
  return request_lines_;
}

void ForwardProxy::carry(Connection& client) {
  std::string head = client.read_head();
  if (head.empty()) return;
  std::string line = head.substr(0, head.find("\r\n"));
  {
    // Held only for the append, so request_lines() can be called from the test while a connection
    // is being relayed.
    std::lock_guard lock(mutex_);
    request_lines_.push_back(line);
  }
  // METHOD TARGET VERSION
  std::size_t first = line.find(' ');
  std::size_t second = line.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  std::string method = line.substr(0, first);
  std::string_view target = std::string_view(line).substr(first + 1, second - first - 1);
  // Starts at the second blank, so the version keeps the blank before it.
  std::string version = line.substr(second);
  std::string host;
  std::uint16_t port = 0;
  std::string forwarded;
  std::string_view authority = target;
  if (method != "CONNECT") {
    constexpr std::string_view HTTP = "http://";
    if (!target.starts_with(HTTP)) return;
    target.remove_prefix(HTTP.size());
    std::size_t slash = target.find('/');
    authority = target.substr(0, slash);
    std::string path = slash == std::string_view::npos ? "/" : std::string(target.substr(slash));
    forwarded = method + " " + path + version + head.substr(line.size());
  }
  // The key is the authority exactly as written, port included, so a request for "h" does not
  // match a route for "h:80".
  if (auto route = routes_.find(std::string(authority)); route != routes_.end()) {
    host = "127.0.0.1";
    port = route->second;
  } else if (!split_authority(authority, host, port)) {
    return;
  }
  int upstream = connect_ipv4(host, port);
  if (upstream < 0) {
    client.send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // A CONNECT client waits for the 200 before it sends its own bytes, while any other request
  // already has a head to pass on. The relay starts only if that first send succeeds.
  bool ready = method == "CONNECT" ? client.send("HTTP/1.1 200 Connection established\r\n\r\n")
                                   : send_all(upstream, forwarded);
  if (ready) client.relay(upstream);
  ::close(upstream);
}

}  // namespace vanto::testing
