#pragma once

// The release server's request log: one line per answered request, "METHOD TARGET STATUS
// USER-AGENT", appended in one write each, so that a test reads the order of the requests.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace release_testing {

class RequestLog {
 public:
  // Appends to `file` (created when missing); logs nothing without one.
  explicit RequestLog(const std::optional<std::filesystem::path>& file);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // False when the file could not be opened.
  bool ok() const { return fd_ >= 0 || !wanted_; }
  // Appends one line; a failing write is ignored, as a lost log line fails the test reading it.
  void write(const std::string& method, const std::string& target, int status,
             const std::string& user_agent);

 private:
  bool wanted_;
  int fd_ = -1;
  std::mutex mutex_;
};

}  // namespace release_testing
