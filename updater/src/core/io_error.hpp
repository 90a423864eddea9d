#pragma once

// The I/O failure of the system services: a kind, and either the system's error number, a
// text of its own, or an inner failure. It cannot be copied; `IoError::copy_of` makes the new
// failure of the same kind with the message as its own text, as a copy is meant to be.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/failure.hpp"

namespace vanto {

// A closed set; new kinds go at the end.
enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  ConnectionRefused,
  ConnectionReset,
  HostUnreachable,
  NetworkUnreachable,
  ConnectionAborted,
  NotConnected,
  AddrInUse,
  AddrNotAvailable,
  NetworkDown,
  BrokenPipe,
  AlreadyExists,
  WouldBlock,
  NotADirectory,
  IsADirectory,
  DirectoryNotEmpty,
  ReadOnlyFilesystem,
  FilesystemLoop,
  StaleNetworkFileHandle,
  InvalidInput,
  InvalidData,
  TimedOut,
  WriteZero,
  StorageFull,
  NotSeekable,
  QuotaExceeded,
  FileTooLarge,
  ResourceBusy,
  ExecutableFileBusy,
  Deadlock,
  CrossesDevices,
  TooManyLinks,
  InvalidFilename,
  ArgumentListTooLong,
  Interrupted,
  Unsupported,
  UnexpectedEof,
  OutOfMemory,
  Other,
  Uncategorized,
};

// "entity not found", "permission denied", ...
std::string_view description(IoErrorKind kind);
// The kind's name as the debug text shows it: "NotFound", ...
std::string_view name(IoErrorKind kind);
// The kind that a system error number (errno) stands for; Uncategorized when none fits.
IoErrorKind kind_of_errno(int code);

class IoError final : public Failure {
 public:
  // A failure of a kind alone; its message is the kind's description.
  explicit IoError(IoErrorKind kind) : kind_(kind) {}
  // A failure with a text of its own.
  IoError(IoErrorKind kind, std::string text) : kind_(kind), payload_(std::move(text)) {}
  // A failure wrapping another; message and cause are the inner failure's.
  IoError(IoErrorKind kind, std::unique_ptr<Failure> inner);

  // A failure reported by the system with error number `code`.
  static IoError from_errno(int code);
  // The system's last error (errno) of this thread.
  static IoError last_os_error();
  // A new failure of the same kind whose own text is `other`'s message.
  static IoError copy_of(const IoError& other) { return {other.kind(), other.message()}; }

  IoError(IoError&&) noexcept = default;
  IoError& operator=(IoError&&) noexcept = default;
  IoError(const IoError&) = delete;
  IoError& operator=(const IoError&) = delete;

  IoErrorKind kind() const noexcept { return kind_; }
  // The system's error number, when the system reported this failure.
  std::optional<int> raw_os_error() const;
  // The wrapped failure, or null.
  const Failure* inner() const noexcept;

  std::string message() const override;
  const Failure* cause() const noexcept override;

 protected:
  std::string debug_text(DebugStyle style) const override;

 private:
  struct Os {
    int code;
  };
  IoErrorKind kind_;
  std::variant<std::monostate, Os, std::string, std::unique_ptr<Failure>> payload_;
};

// The system's description of an error number, without the number.
std::string describe_errno(int code);

}  // namespace vanto
