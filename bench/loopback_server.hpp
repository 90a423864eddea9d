#pragma once

// A minimal HTTP/1.1 server on 127.0.0.1 that serves one file with sendfile, one connection
// at a time on a thread of its own, so that serving costs next to nothing next to receiving.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

class LoopbackServer {
 public:
  // Serves `file` at "/package" (404 elsewhere) on a free port from the moment it returns.
  // Fails when the file cannot be opened or the socket cannot be set up.
  static vanto::Result<std::unique_ptr<LoopbackServer>, vanto::MessageFailure> start(
      const std::filesystem::path& file);
  // Stops accepting and joins the thread.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT/package".
  std::string url() const;

 private:
  LoopbackServer() = default;
  void serve();
  void answer(int connection);

  int file_ = -1;
  std::uint64_t file_size_ = 0;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vanto_bench
