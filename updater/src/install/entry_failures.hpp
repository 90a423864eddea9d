#pragma once

// The failures of unpacking one entry, with the texts the user sees.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/failure.hpp"
#include "core/io_error.hpp"
#include "tar/header.hpp"

namespace vanto_updater {

// "archive entry `{entry}` points outside the extract folder" (InvalidData): a ".." after the
// first component.
vanto::IoError outside_failure(std::string_view entry);
// "hard link `{entry}` points outside the extract folder: `{link text}`" (InvalidData).
vanto::IoError hard_link_outside_failure(std::string_view entry, std::string_view link_text);
// "archive entry `{entry}` leads through the symbolic link `{link}`" (InvalidData), `link`
// shown as a path.
vanto::IoError through_link_failure(std::string_view entry, std::string_view link);

// "failed to unpack `{entry}` into `{target}`", of the cause's kind, with `cause` as its cause.
vanto::IoError unpack_failure(std::string_view entry, std::string_view target,
                              vanto::IoError cause);
// The cause of unpack_failure when the archive ends inside the entry's data: "failed to write
// entire file" (UnexpectedEof).
vanto::IoError short_file_failure();
// "failed to set mtime for `{target}`", with the system error `code` as its cause.
vanto::IoError mtime_failure(std::string_view target, int code);
// "failed to set permissions to {mode in octal} for `{target}`", with the system error `code`
// as its cause.
vanto::IoError permissions_failure(std::uint32_t mode, std::string_view target, int code);

// The system error `code`'s message followed by `context` (" when creating dir {}", ...), of
// its kind.
vanto::IoError system_failure(int code, std::string_view context);

// "hard link listed for {header} but no link name found" (InvalidData), for a link entry
// without link text.
vanto::IoError missing_link_failure(const vanto::tar::Block& header);
// "symlink destination for {header} is empty" (InvalidData), for link text without a component.
vanto::IoError empty_link_failure(const vanto::tar::Block& header);

}  // namespace vanto_updater
