/*
 * Creates the symbolic and hard links of a tar archive, relative to open folder descriptors. A
 * symbolic link stores its text as given, while a hard link's text is mapped as an entry path,
 * because it names something below the extract folder. Both check the link text and the extract
 * folder's own place before they open a folder, so those failures come first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/escape.hpp"
#include "install/entry_failures.hpp"
#include "install/entry_times.hpp"
#include "install/entry_writers.hpp"
#include "install/place_making.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::IoError;
using vanto::Result;

// The entry's link text; fails when the entry has none, or one without a component.
Result<std::string_view, IoError> link_text_of(const vanto::tar::Entry& entry) {
  if (!entry.link_text) return Err(missing_link_failure(entry.header));
  if (entry.link_text->empty()) return Err(empty_link_failure(entry.header));
  return std::string_view(*entry.link_text);
}

}  // namespace

Result<void, IoError> write_symlink(ExtractTree& tree, const vanto::tar::Entry& entry,
                                    const EntryPlace& place) {
  auto text = link_text_of(entry);
  if (!text) return Err(std::move(text).error());
  // symlinkat needs a terminated string, which a view does not promise.
  const std::string link_text(*text);
  auto failure = [&](int code) {
    return system_failure(code, " when symlinking " + vanto::lossy_utf8(link_text) + " to " +
                                    tree.shown(place.relative));
  };
  if (place.is_folder_itself()) return Err(failure(EEXIST));
  auto parent = tree.folder(place.parent(), entry.path);
  if (!parent) return Err(std::move(parent).error());

  const std::string name(place.name());
  // The callback returns the error number at once, before another call can change errno.
  int code = make_replacing(*parent, name.c_str(), [&] {
    return symlinkat(link_text.c_str(), *parent, name.c_str()) == 0 ? 0 : errno;
  });
  if (code != 0) return Err(failure(code));
  // Without AT_SYMLINK_NOFOLLOW the times would go to the link's target, or the call would fail
  // where the target does not exist.
  if (auto times = entry_times(entry.mtime);
      times && utimensat(*parent, name.c_str(), times->times, AT_SYMLINK_NOFOLLOW) != 0)
    return Err(mtime_failure(tree.shown(place.relative), errno));
  return {};
}

Result<void, IoError> write_hard_link(ExtractTree& tree, const vanto::tar::Entry& entry,
                                      const EntryPlace& place) {
  auto text = link_text_of(entry);
  if (!text) return Err(std::move(text).error());
  auto source = map_entry_path(*text);
  if (!source) return Err(hard_link_outside_failure(entry.path, *text));
  auto failure = [&](int code) {
    return system_failure(code, " when hard linking " + tree.shown(source->relative) + " to " +
                                    tree.shown(place.relative));
  };
  // Neither the extract folder can be linked nor can a link replace it.
  if (source->is_folder_itself()) return Err(failure(EPERM));
  if (place.is_folder_itself()) return Err(failure(EEXIST));

  auto parent = tree.folder(place.parent(), entry.path);
  if (!parent) return Err(std::move(parent).error());
  // linkat needs both folders open at once, so the source folder gets a descriptor of its own,
  // closed on return.
  auto source_folder = tree.open_folder(source->parent(), entry.path);
  if (!source_folder) {
    // An error with a system number is reworded to name both ends of the link; one without a
    // number passes through as it is.
    IoError error = std::move(source_folder).error();
    if (auto code = error.raw_os_error()) return Err(failure(*code));
    return Err(std::move(error));
  }
  // Without AT_SYMLINK_FOLLOW a link source is linked itself, never followed.
  const std::string source_name(source->name()), name(place.name());
  // Unlike the symbolic link, this one replaces nothing: a name already taken fails with EEXIST.
  // Times and mode are not set, since the new name shares them with its source.
  if (linkat(source_folder->get(), source_name.c_str(), *parent, name.c_str(), 0) != 0)
    return Err(failure(errno));
  return {};
}

}  // namespace vanto_updater
