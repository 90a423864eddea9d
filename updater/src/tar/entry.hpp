#pragma once

// One member of a tar archive as its reader gives it: the header with every pax and GNU
// long-name record before it applied.

#include <cstdint>
#include <optional>
#include <string>

#include "tar/header.hpp"

namespace vanto::tar {

struct Entry {
  // The full path: a pax "GNU.sparse.name" record, else a pax "path" record, else a GNU long
  // name, else the header's name (after its prefix in a ustar header).
  std::string path;
  // A pax "linkpath" record, else a GNU long link name, else the header's link name when not
  // empty; nullopt when there is none.
  std::optional<std::string> link_text;
  char type_flag = '0';
  // A POSIX ustar header; GNU and pre-POSIX headers are not.
  bool ustar = false;
  // The whole mode field, file type bits and all.
  std::uint32_t mode = 0;
  // Seconds since the epoch; nullopt when the field cannot be read.
  std::optional<std::uint64_t> mtime;
  // The length of the file the entry makes: for a sparse entry its full length, holes and all.
  std::uint64_t size = 0;
  // The header block as read.
  Block header{};
};

}  // namespace vanto::tar
