/*
 * Renders a JSON failure as a message or as debug text; a held I/O failure replaces the
 * description in the debug text and supplies the cause.
 */
#include "json/json_error.hpp"

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto::json {

// `description_` is declared before `io_`, so the message is read before `io` is moved away.
JsonError::JsonError(IoError io) : description_(io.message()), io_(std::move(io)) {}

std::string JsonError::message() const {
  if (line_ == 0) return description_;
  return description_ + " at line " + std::to_string(line_) + " column " + std::to_string(column_);
}

const Failure* JsonError::cause() const noexcept { return io_ ? io_->cause() : nullptr; }

std::string JsonError::debug_text(DebugStyle style) const {
  std::string payload =
      io_ ? DebugTuple("Io", style).field(io_->debug(style)).finish() : quote(description_);
  return DebugTuple("Error", style)
      .field(payload)
      .field("line: " + std::to_string(line_))
      .field("column: " + std::to_string(column_))
      .finish();
}

}  // namespace vanto::json
