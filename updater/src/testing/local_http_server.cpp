/*
 * Runs a cpp-httplib server on a loopback port for the lifetime of one object. Both constructors
 * build the server, plain or TLS, and hand it to start(), which registers the routes, binds, and
 * only then gives the blocking accept loop to a thread. The destructor stops that loop before it
 * joins.
 */
#include "testing/local_http_server.hpp"

#include <chrono>
#include <stdexcept>

namespace vanto::testing {

LocalHttpServer::LocalHttpServer(const Routes& routes)
    : server_(std::make_unique<httplib::Server>()), scheme_("http") {
  start(routes);
}

LocalHttpServer::LocalHttpServer(const Routes& routes, const std::filesystem::path& cert_file,
                                 const std::filesystem::path& key_file)
    : server_(std::make_unique<httplib::SSLServer>(cert_file.c_str(), key_file.c_str())),
      scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("the TLS server rejects its certificate");
  start(routes);
}

void LocalHttpServer::start(const Routes& routes) {
  routes(*server_);
  int port = server_->bind_to_any_port("127.0.0.1");
  // Like the certificate check, this throws before the thread exists, so a failed construction
  // leaves nothing to join.
  if (port <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
  port_ = static_cast<std::uint16_t>(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Connections queue on the bound socket already; waiting keeps stop() from racing the start.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace vanto::testing
