#pragma once

// A TCP server on 127.0.0.1 that plays a script on each connection it accepts, one connection
// at a time on a thread of its own: for the servers that misbehave on purpose (stalls,
// dribbles, broken heads). Stopping it ends every wait of a running script.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace vanto::testing {

class Connection {
 public:
  // The request head up to and including its blank line; empty when the peer closed first or
  // the server stops.
  std::string read_head();
  // Sends all of `bytes`; false when the peer has gone or the server stops.
  bool send(std::string_view bytes);
  // Waits for `duration`; false when the server stopped first.
  bool pause(std::chrono::milliseconds duration);
  // Waits until the peer closes the connection, discarding what it sends; false when the
  // server stopped first.
  bool await_close();
  // Copies bytes both ways between this connection and the socket `peer` (which it does not
  // close) until either side closes or the server stops.
  void relay(int peer);

 private:
  friend class ScriptedServer;
  Connection(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd) {}
  // Waits until `fd` is ready for `events`; false when the server stops.
  bool wait_for(int fd, short events);

  int fd_;
  int stop_fd_;
  std::string unread_;  // received after the head that read_head returned
};

class ScriptedServer {
 public:
  using Script = std::function<void(Connection&)>;

  // Listens on a free port of 127.0.0.1; throws std::system_error when it cannot.
  explicit ScriptedServer(Script script);
  // Stops: ends the running script's waits, closes its connection and joins the thread.
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // A script that reads the request head, sends `response` and closes the connection.
  static Script replying(std::string response);

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string url(std::string_view path = "/") const;
  // How many connections have been accepted so far.
  std::size_t connections() const { return connections_.load(); }

 private:
  void run();

  Script script_;
  int listen_fd_ = -1;
  int stop_fds_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<std::size_t> connections_{0};
  std::thread thread_;
};

// A port of 127.0.0.1 that refuses connections: bound, so that nothing else takes it, but
// not listening.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url(std::string_view path = "/") const;

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A socket bound to 127.0.0.1 on a free port; listening when `listen` holds. Throws
// std::system_error when it cannot. Fills `port`.
int bind_loopback(bool listen, std::uint16_t& port);

// Sends all of `bytes` on the socket `fd`; false when the peer has gone.
bool send_all(int fd, std::string_view bytes);

// A socket connected to `host` (an IPv4 address) and `port`; -1 when that fails.
int connect_ipv4(const std::string& host, std::uint16_t port);

}  // namespace vanto::testing
