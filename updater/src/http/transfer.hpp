#pragma once

// One request driven through its own libcurl multi handle on the caller's thread: waits for
// the final response's head, then copies the body from libcurl's pieces straight into the
// buffer of the read that waits for it, pausing the transfer while no read is waiting.
// Internal to the client; callers use Response.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/duration.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"
#include "http/http_error.hpp"

namespace vanto::http {

using Clock = std::chrono::steady_clock;

// Now plus `timeout`, or the farthest point in time when that lies beyond it.
Clock::time_point deadline_after(Duration timeout);

// The limit of libcurl's connect phase (name lookup, connect, TLS handshake) that ends it at
// `deadline` rather than at libcurl's own 300 s: the milliseconds left, rounded up and at
// least 1 (0 would mean libcurl's default), or the largest limit when there is no deadline.
long connect_limit_millis(Clock::time_point deadline);

// One header line of a response: the name as sent, the value without surrounding blanks.
struct HeaderField {
  std::string name;
  std::string value;
};

class Transfer {
 public:
  // Takes `easy` and `request_headers` (both may be null; owned from here on), sets the
  // per-request options and adds the handle to a new multi handle. Fails with Builder.
  static Result<std::unique_ptr<Transfer>, HttpError> start(CURL* easy, std::string url,
                                                            curl_slist* request_headers);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Drives the request until the final response's status and headers are in, following
  // redirects; `deadline` also ends libcurl's connect phase. Fails with Request (libcurl's
  // text, or "operation timed out" once `deadline` has passed) or Redirect (too many
  // redirects, a refused target).
  Result<void, HttpError> await_head(Clock::time_point deadline);

  // The final response's status code and header lines, once await_head has succeeded.
  std::uint16_t status() const { return status_; }
  const std::vector<HeaderField>& fields() const { return fields_; }

  // Fills `buffer` with what has come of the body, waiting only for its first byte, and
  // returns the bytes filled; what comes beyond the buffer stays for the next reads. 0 at the
  // end of the body or for an empty buffer. Fails with TimedOut "operation timed out" when no
  // data came by `deadline`, with OutOfMemory when a buffer cannot grow, or with libcurl's
  // failure; after a failure every read fails alike.
  Result<std::size_t, IoError> read(std::span<char> buffer, Clock::time_point deadline);

 private:
  enum class Wait { Ready, Finished, TimedOut };

  Transfer() = default;
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  void take_header_line(std::string_view line);
  bool head_is_final() const;
  template <class Ready>
  Wait drive(Ready ready);
  void collect_messages();
  void finish(CURLcode result, std::string_view text = {});
  std::string error_text() const;
  HttpError send_failure(bool timed_out) const;
  IoError body_failure() const;

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* request_headers_ = nullptr;
  bool added_ = false;
  std::string url_;
  char error_[CURL_ERROR_SIZE] = {};

  // The head of the response being received; gathered anew at each status line.
  std::uint16_t status_ = 0;
  std::vector<HeaderField> fields_;
  bool at_status_line_ = true;
  bool head_final_ = false;

  // The reader's buffer while a read waits, with the bytes delivered into it, and the bytes
  // that came beyond it, read from spill_pos_ on.
  std::span<char> target_;
  std::size_t delivered_ = 0;
  std::vector<char> spill_;
  std::size_t spill_pos_ = 0;
  bool paused_ = false;

  Clock::time_point deadline_ = Clock::time_point::max();
  bool timed_out_ = false;
  bool out_of_memory_ = false;
  bool done_ = false;
  CURLcode result_ = CURLE_OK;
  std::optional<IoError> failure_;
};

}  // namespace vanto::http
