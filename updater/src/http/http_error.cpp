/*
 * Builds the client's failures and renders them as text. Each factory fixes the kind and hands the
 * URL and cause to the private constructor; message() and debug_text() later pick their wording
 * from that kind. The cause is left out of message(), since callers reach it through cause(), but
 * debug_text() nests it.
 */
#include "http/http_error.hpp"

#include "core/debug_text.hpp"
#include "core/escape.hpp"
#include "http/status_code.hpp"

namespace vanto::http {

HttpError HttpError::builder(std::optional<std::string> url, std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Builder, std::move(url), std::move(cause)};
}

HttpError HttpError::request(std::string url, std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Request, std::move(url), std::move(cause)};
}

HttpError HttpError::redirect(std::string url, std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Redirect, std::move(url), std::move(cause)};
}

HttpError HttpError::body(std::optional<std::string> url, std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Body, std::move(url), std::move(cause)};
}

// Takes no URL, so the message of a decode failure ends after its phrase.
HttpError HttpError::decode(std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Decode, std::nullopt, std::move(cause)};
}

HttpError HttpError::upgrade(std::string url, std::unique_ptr<Failure> cause) {
  return {HttpErrorKind::Upgrade, std::move(url), std::move(cause)};
}

HttpError HttpError::status(std::string url, std::uint16_t code) {
  // The only factory that passes a code; the others leave status_ at its default 0.
  return {HttpErrorKind::Status, std::move(url), nullptr, code};
}

std::optional<std::uint16_t> HttpError::status_code() const noexcept {
  // Keeps that placeholder 0 from being taken for a real code.
  if (kind_ != HttpErrorKind::Status) return std::nullopt;
  return status_;
}

std::string HttpError::message() const {
  std::string out;
  switch (kind_) {
    case HttpErrorKind::Builder:
      out = "builder error";
      break;
    case HttpErrorKind::Request:
      out = "error sending request";
      break;
    case HttpErrorKind::Redirect:
      out = "error following redirect";
      break;
    case HttpErrorKind::Body:
      out = "request or response body error";
      break;
    case HttpErrorKind::Decode:
      out = "error decoding response body";
      break;
    case HttpErrorKind::Upgrade:
      out = "error upgrading connection";
      break;
    case HttpErrorKind::Status:
      // The split is at 500: 404 gives "HTTP status client error (404 Not Found)", and 599 a
      // server error.
      out = status_ >= 500 ? "HTTP status server error (" : "HTTP status client error (";
      out += status_text(status_) + ")";
      break;
  }
  if (url_) out += " for url (" + *url_ + ")";
  return out;
}

std::string HttpError::debug_text(DebugStyle style) const {
  // Indexed by the enum's value, so the names must stay in the order of HttpErrorKind, and a new
  // kind needs its name added here.
  static constexpr const char* KIND_NAMES[] = {"Builder", "Request", "Redirect", "Body",
                                               "Decode",  "Upgrade", "Status"};
  std::string kind = KIND_NAMES[static_cast<std::size_t>(kind_)];
  // The code becomes part of the kind, as in Status(404).
  if (kind_ == HttpErrorKind::Status)
    kind = DebugTuple(kind, style).field(std::to_string(status_)).finish();
  DebugStruct out("Error", style);
  out.field("kind", kind);
  if (url_) out.field("url", quote(*url_));
  // The cause is rendered in the same style, so an expanded text stays expanded at every level.
  if (cause_) out.field("source", cause_->debug(style));
  return out.finish();
}

}  // namespace vanto::http
