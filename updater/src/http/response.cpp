/*
 * Gives callers the status, headers and body of a response by asking the Transfer it owns. A
 * moved-from Response holds no Transfer, so its accessors must not be called.
 */
#include "http/response.hpp"

#include <new>

#include "http/header_map.hpp"
#include "http/status_code.hpp"
#include "http/transfer.hpp"

namespace vanto::http {

Response::Response(std::unique_ptr<Transfer> transfer, Duration timeout)
    : transfer_(std::move(transfer)), timeout_(timeout) {}

// Defaulted here because destroying the unique_ptr needs the complete Transfer, which the header
// only declares.
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

std::uint16_t Response::status() const { return transfer_->status(); }

// The qualifier is needed: inside the class, the bare name finds this member.
std::string_view Response::reason_phrase() const { return http::reason_phrase(status()); }

std::optional<std::string_view> Response::header(std::string_view name) const {
  std::string wanted = ascii_lowercase(name);
  for (const HeaderField& field : transfer_->fields())
    if (ascii_lowercase(field.name) == wanted) return std::string_view(field.value);
  return std::nullopt;
}

Result<std::size_t, IoError> Response::read(std::span<char> buffer) {
  // The deadline is made anew for each call.
  return transfer_->read(buffer, deadline_after(timeout_));
}

Result<std::string, HttpError> Response::text() {
  constexpr std::size_t STEP = 16 * 1024;
  // Set once before the loop, so a slow trickle of data cannot extend it.
  Clock::time_point deadline = deadline_after(timeout_);
  std::string body;
  for (;;) {
    std::size_t old = body.size();
    try {
      body.resize(old + STEP);
    } catch (const std::bad_alloc&) {
      return Err(HttpError::decode(std::make_unique<IoError>(IoErrorKind::OutOfMemory)));
    } catch (const std::length_error&) {
      return Err(HttpError::decode(std::make_unique<IoError>(IoErrorKind::OutOfMemory)));
    }
    auto n = transfer_->read(std::span<char>(body.data() + old, STEP), deadline);
    if (!n) return Err(HttpError::decode(std::make_unique<IoError>(std::move(n.error()))));
    // Trims the unused part: after a first read of 5000 bytes the size goes from 16384 back to
    // 5000, and the next read appends there.
    body.resize(old + *n);
    if (*n == 0) return body;
  }
}

}  // namespace vanto::http
