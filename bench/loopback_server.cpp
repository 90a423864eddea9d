/*
 * Serves one file over HTTP to one client at a time. start() opens the file, binds and listens,
 * and only then starts the thread, so clients can connect once it returns. serve() accepts in a
 * loop and hands each connection to answer(), which reads one request, replies and leaves the
 * closing to serve(). The destructor sets the stop flag and shuts the listener down to end that
 * loop.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sendfile.h>
#endif

#include <cerrno>
#include <cstring>
#include <string_view>

namespace vanto_bench {
namespace {

vanto::MessageFailure system_failure(std::string what) {
  return vanto::MessageFailure(what + ": " + std::strerror(errno));
}

// send may take only part of the text, so the rest goes round again. MSG_NOSIGNAL turns a client
// that has gone into a false result instead of a SIGPIPE, which would by default end the process.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Sends `count` bytes of `file` from its start; false when the client went away.
bool send_file(int connection, int file, std::uint64_t count) {
  off_t offset = 0;
#if defined(__linux__)
  while (static_cast<std::uint64_t>(offset) < count) {
    // sendfile moves offset on by itself, so a partial send resumes where it stopped; a return of
    // 0, when the file ends before count, leaves the loop instead of spinning.
    ssize_t n = sendfile(connection, file, &offset, count - static_cast<std::uint64_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
  }
#else
  static char chunk[1 << 20];
  while (static_cast<std::uint64_t>(offset) < count) {
    ssize_t n = pread(file, chunk, sizeof chunk, offset);
    if (n <= 0 || !write_all(connection, std::string_view(chunk, static_cast<std::size_t>(n))))
      return false;
    offset += n;
  }
#endif
  return true;
}

}  // namespace

vanto::Result<std::unique_ptr<LoopbackServer>, vanto::MessageFailure> LoopbackServer::start(
    const std::filesystem::path& file) {
  std::unique_ptr<LoopbackServer> server(new LoopbackServer);
  server->file_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (server->file_ < 0) return vanto::Err(system_failure("open " + file.string()));
  struct stat info {};
  if (fstat(server->file_, &info) != 0) return vanto::Err(system_failure("fstat"));
  server->file_size_ = static_cast<std::uint64_t>(info.st_size);

  server->listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server->listener_ < 0) return vanto::Err(system_failure("socket"));
  // The port stays 0, so the kernel picks a free one, which getsockname then writes back into
  // address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(server->listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(server->listener_, 16) != 0 ||
      getsockname(server->listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return vanto::Err(system_failure("listen on 127.0.0.1"));
  server->port_ = ntohs(address.sin_port);
  server->thread_ = std::thread([s = server.get()] { s->serve(); });
  return server;
}

LoopbackServer::~LoopbackServer() {
  // The flag is set before the shutdown so that the woken thread sees it, and the descriptors are
  // closed only after the join, since the thread may be using them until then.
  stopping_ = true;
  // Wakes the accept that the thread is blocked in.
  if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  if (file_ >= 0) close(file_);
}

std::string LoopbackServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/package";
}

void LoopbackServer::serve() {
  while (!stopping_) {
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    answer(connection);
    close(connection);
  }
}

void LoopbackServer::answer(int connection) {
  std::string request;
  char chunk[4096];
  // The blank line that ends the headers may be split between two reads, so the whole request is
  // searched each time.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    request.append(chunk, static_cast<std::size_t>(n));
  }
  // The space after the path makes the match exact: "GET /package2 " gets the 404.
  if (!request.starts_with("GET /package ")) {
    write_all(connection,
              "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
      "Content-Length: " +
      std::to_string(file_size_) + "\r\nConnection: close\r\n\r\n";
  if (write_all(connection, head)) send_file(connection, file_, file_size_);
  shutdown(connection, SHUT_WR);
}

}  // namespace vanto_bench
