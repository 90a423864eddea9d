#pragma once

// The failure of the HTTP client: the stage that failed, the request URL it concerns when
// there is one, and the inner failure that caused it (libcurl's text, "operation timed out",
// an I/O failure, a JSON failure, ...). Move-only, as the causes it owns are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/failure.hpp"

namespace vanto::http {

// The stage of a request that failed. A closed set; new kinds go at the end.
enum class HttpErrorKind : std::uint8_t {
  Builder,   // the client or the request could not be made
  Request,   // sending the request or waiting for the response failed
  Redirect,  // a redirect could not be followed
  Body,      // reading or writing a body failed
  Decode,    // the whole body could not be read, or is not what was expected
  Upgrade,   // a connection upgrade failed
  Status,    // the response has an error status
};

class HttpError final : public Failure {
 public:
  // Each factory makes the failure of its stage; `cause` may be null.
  static HttpError builder(std::optional<std::string> url, std::unique_ptr<Failure> cause);
  static HttpError request(std::string url, std::unique_ptr<Failure> cause);
  static HttpError redirect(std::string url, std::unique_ptr<Failure> cause);
  static HttpError body(std::optional<std::string> url, std::unique_ptr<Failure> cause);
  static HttpError decode(std::unique_ptr<Failure> cause);
  static HttpError upgrade(std::string url, std::unique_ptr<Failure> cause);
  // A response with the error status `code` (400 and up).
  static HttpError status(std::string url, std::uint16_t code);

  HttpError(HttpError&&) noexcept = default;
  HttpError& operator=(HttpError&&) noexcept = default;
  HttpError(const HttpError&) = delete;
  HttpError& operator=(const HttpError&) = delete;

  HttpErrorKind kind() const noexcept { return kind_; }
  // The status code of a Status failure; absent for the other kinds.
  std::optional<std::uint16_t> status_code() const noexcept;
  const std::optional<std::string>& url() const noexcept { return url_; }

  // The stage's phrase ("error sending request", ...), then " for url (URL)" with a URL.
  std::string message() const override;
  // The inner cause, or null.
  const Failure* cause() const noexcept override { return cause_.get(); }

 protected:
  // Error { kind: Request, url: "http://...", source: ... }, fields without a value left out.
  std::string debug_text(DebugStyle style) const override;

 private:
  HttpError(HttpErrorKind kind, std::optional<std::string> url, std::unique_ptr<Failure> cause,
            std::uint16_t status = 0)
      : kind_(kind), status_(status), url_(std::move(url)), cause_(std::move(cause)) {}

  HttpErrorKind kind_;
  std::uint16_t status_;
  std::optional<std::string> url_;
  std::unique_ptr<Failure> cause_;
};

}  // namespace vanto::http
