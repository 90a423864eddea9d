/*
 * Unpacks by pulling: the tar reader draws bytes from the gzip decoder, and write_file draws the
 * current entry's contents from the reader. An entry is therefore written before the next one is
 * asked for. The first failure ends the run.
 */
#include "install/unpack_package.hpp"

#include "gzip/gzip_decoder.hpp"
#include "install/entry_failures.hpp"
#include "install/entry_kind.hpp"
#include "install/entry_path.hpp"
#include "install/entry_writers.hpp"
#include "install/extract_tree.hpp"
#include "tar/tar_reader.hpp"

namespace vanto_updater {
namespace {

using vanto::Err;
using vanto::IoError;
using vanto::Result;

// The path is mapped before the kind is looked at, so an entry of whatever kind with a refused
// path gets to no writer.
Result<void, IoError> write_entry(ExtractTree& tree, vanto::tar::Reader& reader,
                                  const vanto::tar::Entry& entry) {
  auto place = map_entry_path(entry.path);
  if (!place) return Err(outside_failure(entry.path));
  switch (kind_of(entry)) {
    case EntryKind::Folder:
      return write_folder(tree, entry, *place);
    case EntryKind::File:
      return write_file(tree, reader, entry, *place);
    case EntryKind::Symlink:
      return write_symlink(tree, entry, *place);
    case EntryKind::HardLink:
      return write_hard_link(tree, entry, *place);
  }
  return {};
}

}  // namespace

Result<void, IoError> unpack_package(std::string_view package,
                                     const std::filesystem::path& extract_folder) {
  auto tree = ExtractTree::open(extract_folder);
  if (!tree) return Err(std::move(tree).error());
  vanto::gzip::Decoder decoder(package);
  vanto::tar::Reader reader(decoder);
  for (;;) {
    auto entry = reader.next_entry();
    if (!entry) return Err(std::move(entry).error());
    // A failed result is a read error; a good result holding no entry is the archive's end.
    if (!*entry) break;
    if (auto written = write_entry(*tree, reader, **entry); !written) return written;
  }
  // What follows the archive's end is read too, so that the stream's checksum is checked.
  return decoder.finish();
}

}  // namespace vanto_updater
