/*
 * Gives I/O failures their kind, message and debug text. A failure holds a kind plus one payload:
 * a system error number, a text of its own, a wrapped failure, or none of these. The accessors
 * test for the payloads in turn and fall back to the kind's fixed description. System messages are
 * not stored but looked up from the number whenever a text is asked for.
 */
#include "core/io_error.hpp"

#include <cerrno>
#include <cstring>

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto {
namespace {

struct KindText {
  std::string_view name;
  std::string_view description;
};

// Indexed by the numeric value of IoErrorKind, so the rows must stand in the order of the
// enumerators. A new kind needs its row at the same position.
constexpr KindText KIND_TEXTS[] = {
    {"NotFound", "entity not found"},
    {"PermissionDenied", "permission denied"},
    {"ConnectionRefused", "connection refused"},
    {"ConnectionReset", "connection reset"},
    {"HostUnreachable", "host unreachable"},
    {"NetworkUnreachable", "network unreachable"},
    {"ConnectionAborted", "connection aborted"},
    {"NotConnected", "not connected"},
    {"AddrInUse", "address in use"},
    {"AddrNotAvailable", "address not available"},
    {"NetworkDown", "network down"},
    {"BrokenPipe", "broken pipe"},
    {"AlreadyExists", "entity already exists"},
    {"WouldBlock", "operation would block"},
    {"NotADirectory", "not a directory"},
    {"IsADirectory", "is a directory"},
    {"DirectoryNotEmpty", "directory not empty"},
    {"ReadOnlyFilesystem", "read-only filesystem or storage medium"},
    {"FilesystemLoop", "filesystem loop or indirection limit (e.g. symlink loop)"},
    {"StaleNetworkFileHandle", "stale network file handle"},
    {"InvalidInput", "invalid input parameter"},
    {"InvalidData", "invalid data"},
    {"TimedOut", "timed out"},
    {"WriteZero", "write zero"},
    {"StorageFull", "no storage space"},
    {"NotSeekable", "seek on unseekable file"},
    {"QuotaExceeded", "quota exceeded"},
    {"FileTooLarge", "file too large"},
    {"ResourceBusy", "resource busy"},
    {"ExecutableFileBusy", "executable file busy"},
    {"Deadlock", "deadlock"},
    {"CrossesDevices", "cross-device link or rename"},
    {"TooManyLinks", "too many links"},
    {"InvalidFilename", "invalid filename"},
    {"ArgumentListTooLong", "argument list too long"},
    {"Interrupted", "operation interrupted"},
    {"Unsupported", "unsupported"},
    {"UnexpectedEof", "unexpected end of file"},
    {"OutOfMemory", "out of memory"},
    {"Other", "other error"},
    {"Uncategorized", "uncategorized error"},
};
// Catches a missing or surplus row, provided Uncategorized stays the last enumerator. It compares
// counts only, so two swapped rows would still compile and give wrong texts.
static_assert(std::size(KIND_TEXTS) == static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);

const KindText& texts(IoErrorKind kind) { return KIND_TEXTS[static_cast<std::size_t>(kind)]; }

// strerror_r comes in two forms: GNU's returns the text (which may be a static one), the POSIX
// one of macOS fills the buffer and returns a status. Only one of these is ever called.
[[maybe_unused]] const char* strerror_text(const char* gnu_text, const char*) { return gnu_text; }
// Overload resolution on the type that strerror_r returns picks the right form at compile time,
// without a platform check. The int is ignored and the buffer is used as the text.
[[maybe_unused]] const char* strerror_text(int, const char* posix_buffer) { return posix_buffer; }

}  // namespace

std::string_view description(IoErrorKind kind) { return texts(kind).description; }
std::string_view name(IoErrorKind kind) { return texts(kind).name; }

// Several numbers may share a kind, so the mapping cannot be reversed; the number itself has to be
// kept where it matters.
IoErrorKind kind_of_errno(int code) {
  using K = IoErrorKind;
  switch (code) {
    case E2BIG:
      return K::ArgumentListTooLong;
    case EADDRINUSE:
      return K::AddrInUse;
    case EADDRNOTAVAIL:
      return K::AddrNotAvailable;
    case EBUSY:
      return K::ResourceBusy;
    case ECONNABORTED:
      return K::ConnectionAborted;
    case ECONNREFUSED:
      return K::ConnectionRefused;
    case ECONNRESET:
      return K::ConnectionReset;
    case EDEADLK:
      return K::Deadlock;
    case EDQUOT:
      return K::QuotaExceeded;
    case EEXIST:
      return K::AlreadyExists;
    case EFBIG:
      return K::FileTooLarge;
    case EHOSTUNREACH:
      return K::HostUnreachable;
    case EINTR:
      return K::Interrupted;
    case EINVAL:
      return K::InvalidInput;
    case EISDIR:
      return K::IsADirectory;
    case ELOOP:
      return K::FilesystemLoop;
    case ENOENT:
      return K::NotFound;
    case ENOMEM:
      return K::OutOfMemory;
    case ENOSPC:
      return K::StorageFull;
    case ENOSYS:
      return K::Unsupported;
    case EMLINK:
      return K::TooManyLinks;
    case ENAMETOOLONG:
      return K::InvalidFilename;
    case ENETDOWN:
      return K::NetworkDown;
    case ENETUNREACH:
      return K::NetworkUnreachable;
    case ENOTCONN:
      return K::NotConnected;
    case ENOTDIR:
      return K::NotADirectory;
    case ENOTEMPTY:
      return K::DirectoryNotEmpty;
    case EPIPE:
      return K::BrokenPipe;
    case EROFS:
      return K::ReadOnlyFilesystem;
    case ESPIPE:
      return K::NotSeekable;
    case ESTALE:
      return K::StaleNetworkFileHandle;
    case ETIMEDOUT:
      return K::TimedOut;
    case ETXTBSY:
      return K::ExecutableFileBusy;
    case EXDEV:
      return K::CrossesDevices;
    // Both refusals count as one kind, and the message still tells them apart by number.
    case EACCES:
    case EPERM:
      return K::PermissionDenied;
    // A separate label for EWOULDBLOCK would be a duplicate case and would not compile where the
    // numbers are equal.
    case EAGAIN:
      return K::WouldBlock;  // EWOULDBLOCK is the same number
    default:
      // Unknown numbers are still usable failures: the kind is generic, but the message carries
      // the system's text and number.
      return K::Uncategorized;
  }
}

std::string describe_errno(int code) {
  // Starts as an empty string, so the POSIX form has a terminated text to return even if nothing
  // is written. The return type is std::string, so the text is copied before the buffer goes away.
  char buffer[256] = "";
  return strerror_text(strerror_r(code, buffer, sizeof buffer), buffer);
}

// Takes ownership of the wrapped failure; pointers from inner() and cause() are valid only while
// this error holds it.
IoError::IoError(IoErrorKind kind, std::unique_ptr<Failure> inner)
    : kind_(kind), payload_(std::move(inner)) {}

IoError IoError::from_errno(int code) {
  IoError error(kind_of_errno(code));
  // The kind is worked out once here, while the number stays as the payload for message() and
  // raw_os_error().
  error.payload_ = Os{code};
  return error;
}

// errno is overwritten by later library calls, so this has to be called straight after the call
// that failed.
IoError IoError::last_os_error() { return from_errno(errno); }

std::optional<int> IoError::raw_os_error() const {
  if (auto* os = std::get_if<Os>(&payload_)) return os->code;
  // Empty for failures that did not come from a system number, even when their kind matches one.
  return std::nullopt;
}

const Failure* IoError::inner() const noexcept {
  auto* inner = std::get_if<std::unique_ptr<Failure>>(&payload_);
  // Null both for another payload and for a wrapped pointer that is itself null, so callers need
  // only one check.
  return inner ? inner->get() : nullptr;
}

std::string IoError::message() const {
  // For ENOENT this gives "No such file or directory (os error 2)".
  if (auto* os = std::get_if<Os>(&payload_))
    return describe_errno(os->code) + " (os error " + std::to_string(os->code) + ")";
  if (auto* text = std::get_if<std::string>(&payload_)) return *text;
  if (const Failure* wrapped = inner()) return wrapped->message();
  // Reached when there is only a kind, so OutOfMemory reads "out of memory".
  return std::string(description(kind_));
}

const Failure* IoError::cause() const noexcept {
  const Failure* wrapped = inner();
  // Skips the wrapped failure itself, because message() already shows its text. Returning it here
  // would make render_chain print that text twice.
  return wrapped ? wrapped->cause() : nullptr;
}

std::string IoError::debug_text(DebugStyle style) const {
  if (auto* os = std::get_if<Os>(&payload_)) {
    // The system's text is quoted without the "(os error 2)" ending, since the number has a field
    // of its own.
    return DebugStruct("Os", style)
        .field("code", std::to_string(os->code))
        .field("kind", name(kind_))
        .field("message", quote(describe_errno(os->code)))
        .finish();
  }
  // An own text and a wrapped failure both show as "Custom"; the text is quoted, while the failure
  // shows its own debug form.
  if (auto* text = std::get_if<std::string>(&payload_)) {
    return DebugStruct("Custom", style)
        .field("kind", name(kind_))
        .field("error", quote(*text))
        .finish();
  }
  // The wrapped failure is written in the same style, because the builder expects nested values to
  // match and indents their further lines.
  if (const Failure* wrapped = inner()) {
    return DebugStruct("Custom", style)
        .field("kind", name(kind_))
        .field("error", wrapped->debug(style))
        .finish();
  }
  // With no payload left to show, the kind's name is the single field, as in Kind(OutOfMemory).
  return DebugTuple("Kind", style).field(name(kind_)).finish();
}

}  // namespace vanto
