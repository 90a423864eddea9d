#pragma once

// The final response to a request, after any redirects: its status and headers are in, its
// body is read on demand. Dropping it aborts the transfer and discards the unread body.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/duration.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"
#include "http/http_error.hpp"

namespace vanto::http {

class Transfer;

class Response {
 public:
  Response(Response&&) noexcept;
  Response& operator=(Response&&) noexcept;
  ~Response();

  std::uint16_t status() const;
  // The standard phrase of the status ("Not Found"); empty when the code has none.
  std::string_view reason_phrase() const;
  // The raw value of the first header called `name` in any letter case, surrounding blanks
  // removed; absent when the response has none.
  std::optional<std::string_view> header(std::string_view name) const;

  // Reads what has come of the body, as much as fits in `buffer`, and returns its size; 0 at
  // the end. Each read waits at most the request's timeout for its first byte: past it,
  // TimedOut "operation timed out". Other failures: OutOfMemory when a buffer cannot grow, or
  // the transfer's failure (a cut connection, a broken chunk, ...).
  Result<std::size_t, IoError> read(std::span<char> buffer);

  // The rest of the body, read within one deadline of the request's timeout. Fails with
  // Decode "error decoding response body", whose cause is the failed read (TimedOut
  // "operation timed out" when the deadline passed).
  Result<std::string, HttpError> text();

 private:
  friend class Client;
  Response(std::unique_ptr<Transfer> transfer, Duration timeout);

  std::unique_ptr<Transfer> transfer_;
  Duration timeout_;
};

}  // namespace vanto::http
