#pragma once

// A well-behaved HTTP or HTTPS server on 127.0.0.1 for tests, served by cpp-httplib on a
// thread of its own from the moment it is made until it is dropped.

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace vanto::testing {

class LocalHttpServer {
 public:
  // Registers its handlers on the server before it starts.
  using Routes = std::function<void(httplib::Server&)>;

  // A plain HTTP server on a free port; throws std::runtime_error when it cannot start.
  explicit LocalHttpServer(const Routes& routes);
  // An HTTPS server presenting the PEM certificate chain and key of these files.
  LocalHttpServer(const Routes& routes, const std::filesystem::path& cert_file,
                  const std::filesystem::path& key_file);
  // Stops serving and joins the thread.
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" (or https) followed by `path`.
  std::string url(std::string_view path = "/") const;

 private:
  void start(const Routes& routes);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace vanto::testing
