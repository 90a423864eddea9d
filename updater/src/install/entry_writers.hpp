#pragma once

// The writers of the entry kinds, each making its entry at its place below the extract folder
// and setting the attributes the entry carries: folders their permission bits, files their
// times and then their permission bits, symbolic links their own times, hard links nothing.
// Each fails with the entry's I/O failure.

#include "core/io_error.hpp"
#include "core/result.hpp"
#include "install/entry_path.hpp"
#include "install/extract_tree.hpp"
#include "tar/entry.hpp"
#include "tar/tar_reader.hpp"

namespace vanto_updater {

// A folder; one already there (not a link) is accepted, anything else fails with "{} when
// creating dir {}". Its descriptor becomes the tree's kept one.
vanto::Result<void, vanto::IoError> write_folder(ExtractTree& tree, const vanto::tar::Entry& entry,
                                                 const EntryPlace& place);

// A regular file, created exclusively with mode 0o666 before the creation mask, with the
// entry's data from `reader` (holes of a sparse entry by offset and the file's length); what is
// at its place is deleted first unless it is a folder. Fails with "failed to unpack `{}` into
// `{}`" and its cause, or a failure to set its times or permission bits.
vanto::Result<void, vanto::IoError> write_file(ExtractTree& tree, vanto::tar::Reader& reader,
                                               const vanto::tar::Entry& entry,
                                               const EntryPlace& place);

// A symbolic link to the entry's link text, unchanged; what is at its place is deleted first
// unless it is a folder. Fails with "{} when symlinking {} to {}" or a failure to set its
// times.
vanto::Result<void, vanto::IoError> write_symlink(ExtractTree& tree, const vanto::tar::Entry& entry,
                                                  const EntryPlace& place);

// A hard link to the member that the link text names, mapped like an entry path; anything at
// its place makes it fail with "{} when hard linking {} to {}". Link text that maps outside
// the extract folder is refused.
vanto::Result<void, vanto::IoError> write_hard_link(ExtractTree& tree,
                                                    const vanto::tar::Entry& entry,
                                                    const EntryPlace& place);

}  // namespace vanto_updater
