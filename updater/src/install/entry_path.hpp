#pragma once

// Where an archive entry goes: its path split into components by the POSIX rules (repeated
// "/" count as one, "." inside the path is dropped, a trailing "/" is ignored, a leading "/"
// or "." is a component of its own), the first component dropped, whatever it is.

#include <optional>
#include <string>
#include <string_view>

namespace vanto_updater {

// An entry's place below the extract folder: its remaining components joined with "/".
struct EntryPlace {
  std::string relative;  // empty: the extract folder itself

  bool is_folder_itself() const { return relative.empty(); }
  // The folder that holds the place, relative like it; empty for the extract folder.
  std::string_view parent() const;
  // The last component.
  std::string_view name() const;
};

// The place of `path`; nullopt when a component after the first is "..", so that the place
// would lie outside the extract folder, or when the path holds a NUL.
std::optional<EntryPlace> map_entry_path(std::string_view path);

}  // namespace vanto_updater
