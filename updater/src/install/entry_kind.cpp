/*
 * Maps an entry's type flag to the kind of thing written, looking at the name only when no flag
 * case matches.
 */
#include "install/entry_kind.hpp"

namespace vanto_updater {

EntryKind kind_of(const vanto::tar::Entry& entry) {
  switch (entry.type_flag) {
    case '5':
      return EntryKind::Folder;
    case '2':
      return EntryKind::Symlink;
    case '1':
      return EntryKind::HardLink;
    default:
      return !entry.ustar && entry.path.ends_with('/') ? EntryKind::Folder : EntryKind::File;
  }
}

}  // namespace vanto_updater
