/*
 * Accepts loopback connections one after another and runs a caller's script on each, with a pipe
 * as the stop signal. The destructor writes one byte that nobody reads, so the pipe stays readable
 * and wakes both the accept loop and a poll that a script is waiting in. Received bytes that lie
 * past a request head stay in unread_, where the next read_head or relay finds them. RefusingPort
 * shares the binding helper but does not listen.
 */
#include "testing/scripted_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vanto::testing {
namespace {

[[noreturn]] void throw_errno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string loopback_url(std::uint16_t port, std::string_view path) {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

}  // namespace

int bind_loopback(bool listen, std::uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw_errno("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still 0 here, so the kernel picks a free one, and getsockname writes it
  // back into addr.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      (listen && ::listen(fd, 16) != 0) ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // close may overwrite errno, which throw_errno reads.
    int saved = errno;
    ::close(fd);
    errno = saved;
    throw_errno("bind");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

int connect_ipv4(const std::string& host, std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return -1;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A send may take only part: of 10 bytes, 4 taken leave 6 for the next turn. MSG_NOSIGNAL
    // makes a vanished peer an error return instead of a SIGPIPE.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// True also covers hang-up and error events, since any revents bit counts; the recv or send that
// follows then reports them.
bool Connection::wait_for(int fd, short events) {
  pollfd fds[2] = {{fd, events, 0}, {stop_fd_, POLLIN, 0}};
  for (;;) {
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The socket first: what the peer did before the stop still counts.
    if (fds[0].revents != 0) return true;
    if (fds[1].revents != 0) return false;
  }
}

std::string Connection::read_head() {
  for (;;) {
    // Searching all of unread_ on each turn finds a blank line that was split across two receives.
    std::size_t end = unread_.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string head = unread_.substr(0, end + 4);
      unread_.erase(0, end + 4);
      return head;
    }
    if (!wait_for(fd_, POLLIN)) return {};
    char buffer[4096];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    unread_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!wait_for(fd_, POLLOUT)) return false;
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Connection::pause(std::chrono::milliseconds duration) {
  pollfd stop = {stop_fd_, POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + duration;
  for (;;) {
    // Rounding up keeps the pause from ending early: 0.4 ms left polls for 1 ms, where rounding
    // down would give 0 and return. An interrupted poll comes round again with the time that
    // remains.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    int n = ::poll(&stop, 1, static_cast<int>(left.count()));
    if (n > 0) return false;
  }
}

bool Connection::await_close() {
  for (;;) {
    if (!wait_for(fd_, POLLIN)) return false;
    char buffer[4096];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero is an orderly close; a reset counts as closed too.
    if (n <= 0) return true;
  }
}

void Connection::relay(int peer) {
  auto forward = [](int from, int to) {
    char buffer[16384];
    ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    return send_all(to, std::string_view(buffer, static_cast<std::size_t>(n)));
  };
  // Bytes that came in along with the head must reach the peer before anything newer from fd_.
  std::string first = std::move(unread_);
  if (!send_all(peer, first)) return;
  pollfd fds[3] = {{fd_, POLLIN, 0}, {peer, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
  for (;;) {
    int n = ::poll(fds, 3, -1);
    if (n < 0 && errno == EINTR) continue;
    // Unlike in wait_for, a stop wins here over data that is ready.
    if (n < 0 || fds[2].revents != 0) return;
    if (fds[0].revents != 0 && !forward(fd_, peer)) return;
    if (fds[1].revents != 0 && !forward(peer, fd_)) return;
  }
}

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
  listen_fd_ = bind_loopback(true, port_);
  if (::pipe2(stop_fds_, O_CLOEXEC) != 0) {
    ::close(listen_fd_);
    throw_errno("pipe2");
  }
  // The thread starts last because run() polls the descriptors set up above.
  thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
  char stop = 1;
  (void)::write(stop_fds_[1], &stop, 1);
  // The descriptors are closed only after the join, since the thread may still be polling them.
  thread_.join();
  ::close(listen_fd_);
  ::close(stop_fds_[0]);
  ::close(stop_fds_[1]);
}

ScriptedServer::Script ScriptedServer::replying(std::string response) {
  return [response = std::move(response)](Connection& c) {
    // An empty head means that the peer left or the server is stopping, so nothing is sent; run()
    // closes the connection once the script returns.
    if (!c.read_head().empty()) c.send(response);
  };
}

std::string ScriptedServer::url(std::string_view path) const { return loopback_url(port_, path); }

void ScriptedServer::run() {
  pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_fds_[0], POLLIN, 0}};
  for (;;) {
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || fds[1].revents != 0) return;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    Connection connection(fd, stop_fds_[0]);
    try {
      script_(connection);
    } catch (...) {
      // A failing script only ends its own connection.
    }
    ::close(fd);
  }
}

RefusingPort::RefusingPort() { fd_ = bind_loopback(false, port_); }

RefusingPort::~RefusingPort() { ::close(fd_); }

std::string RefusingPort::url(std::string_view path) const { return loopback_url(port_, path); }

}  // namespace vanto::testing
