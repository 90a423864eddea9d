#pragma once

// The failure of the JSON reader: a description and the text position where reading stopped
// (1-based line, column counted in bytes; line 0 when there is none, as for the failures met
// while converting an already parsed value), or an I/O failure met while the text was read.

#include <cstddef>
#include <optional>
#include <string>

#include "core/failure.hpp"
#include "core/io_error.hpp"

namespace vanto::json {

// A JSON reader failure; move-only, like the I/O failure it may hold.
class JsonError final : public Failure {
 public:
  // A failure with `description` at `line` and `column`; line 0 means no position.
  explicit JsonError(std::string description, std::size_t line = 0, std::size_t column = 0)
      : description_(std::move(description)), line_(line), column_(column) {}
  // A failure caused by `io`: its description is the I/O failure's message, it has no
  // position, and its cause is the I/O failure's own cause.
  explicit JsonError(IoError io);

  JsonError(JsonError&&) noexcept = default;
  JsonError& operator=(JsonError&&) noexcept = default;

  // The failure's own text, without the position.
  const std::string& description() const noexcept { return description_; }
  // The 1-based line, or 0 when the failure has no position.
  std::size_t line() const noexcept { return line_; }
  // The 1-based column in bytes, or 0 when the failure has no position.
  std::size_t column() const noexcept { return column_; }
  // The I/O failure this one was made from, or null.
  const IoError* io_error() const noexcept { return io_ ? &*io_ : nullptr; }

  // "{description} at line {line} column {column}", or the description alone when line is 0.
  std::string message() const override;
  // The I/O failure's own cause when made from one; otherwise null.
  const Failure* cause() const noexcept override;

 protected:
  // Error("expected value", line: 1, column: 1); Error(Io(...), line: 0, column: 0).
  std::string debug_text(DebugStyle style) const override;

 private:
  std::string description_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
  std::optional<IoError> io_;
};

}  // namespace vanto::json
