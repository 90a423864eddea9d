#include "install/entry_failures.hpp"

#include <cstdio>

#include "core/escape.hpp"
#include "core/message_failure.hpp"

namespace vanto_updater {
namespace {

using vanto::IoError;
using vanto::IoErrorKind;
using vanto::lossy_utf8;

std::string in_backquotes(std::string_view text) { return "`" + lossy_utf8(text) + "`"; }

IoError with_cause(std::string text, IoError cause) {
  IoErrorKind kind = cause.kind();
  return {kind, std::make_unique<vanto::MessageFailure>(
                    std::move(text), std::make_unique<IoError>(std::move(cause)))};
}

// A header block as text: its bytes up to the NULs that pad it, escaped where they are not
// printable.
std::string header_text(const vanto::tar::Block& header) {
  std::string_view bytes(header.data(), header.size());
  return vanto::quote(bytes.substr(0, bytes.find_last_not_of('\0') + 1));
}

}  // namespace

IoError outside_failure(std::string_view entry) {
  return {IoErrorKind::InvalidData,
          "archive entry " + in_backquotes(entry) + " points outside the extract folder"};
}

IoError hard_link_outside_failure(std::string_view entry, std::string_view link_text) {
  return {IoErrorKind::InvalidData,
          "hard link " + in_backquotes(entry) +
              " points outside the extract folder: " + in_backquotes(link_text)};
}

IoError through_link_failure(std::string_view entry, std::string_view link) {
  return {IoErrorKind::InvalidData, "archive entry " + in_backquotes(entry) +
                                        " leads through the symbolic link " + in_backquotes(link)};
}

IoError unpack_failure(std::string_view entry, std::string_view target, IoError cause) {
  return with_cause("failed to unpack " + in_backquotes(entry) + " into " + in_backquotes(target),
                    std::move(cause));
}

IoError short_file_failure() { return {IoErrorKind::UnexpectedEof, "failed to write entire file"}; }

IoError mtime_failure(std::string_view target, int code) {
  return with_cause("failed to set mtime for " + in_backquotes(target), IoError::from_errno(code));
}

IoError permissions_failure(std::uint32_t mode, std::string_view target, int code) {
  char octal[16];
  std::snprintf(octal, sizeof octal, "%o", mode);
  return with_cause(
      "failed to set permissions to " + std::string(octal) + " for " + in_backquotes(target),
      IoError::from_errno(code));
}

IoError system_failure(int code, std::string_view context) {
  IoError system = IoError::from_errno(code);
  return {system.kind(), system.message() + std::string(context)};
}

IoError missing_link_failure(const vanto::tar::Block& header) {
  return {IoErrorKind::InvalidData,
          "hard link listed for " + header_text(header) + " but no link name found"};
}

IoError empty_link_failure(const vanto::tar::Block& header) {
  return {IoErrorKind::InvalidData, "symlink destination for " + header_text(header) + " is empty"};
}

}  // namespace vanto_updater
