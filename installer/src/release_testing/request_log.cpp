/*
 * Holds one append-mode descriptor for the log's lifetime; it stays negative without a file or
 * after a failed open, and writing then does nothing.
 */
#include "release_testing/request_log.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace release_testing {

RequestLog::RequestLog(const std::optional<std::filesystem::path>& file)
    : wanted_(file.has_value()) {
  if (file) fd_ = open(file->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

RequestLog::~RequestLog() {
  if (fd_ >= 0) close(fd_);
}

void RequestLog::write(const std::string& method, const std::string& target, int status,
                       const std::string& user_agent) {
  if (fd_ < 0) return;
  const std::string line =
      method + " " + target + " " + std::to_string(status) + " " + user_agent + "\n";
  // Callers on several threads take turns; the line is built beforehand to keep the lock short.
  std::lock_guard lock(mutex_);
  (void)!::write(fd_, line.data(), line.size());
}

}  // namespace release_testing
