#pragma once

// What an archive entry makes, by its type flag: devices, FIFOs, sparse files and unknown
// flags are all written as regular files (POSIX reads unknown flags so), and a file entry of a
// non-ustar header whose name ends in "/" is a folder, as old archives wrote folders.

#include "tar/entry.hpp"

namespace vanto_updater {

enum class EntryKind {
  Folder,
  File,
  Symlink,
  HardLink,
};

// What `entry` makes at its place.
EntryKind kind_of(const vanto::tar::Entry& entry);

}  // namespace vanto_updater
