#pragma once

// The records of a pax extended header ("LENGTH KEY=VALUE\n", LENGTH counting the whole
// record), read in pieces as they arrive: only the values that apply to the entry are kept,
// every other record is counted past, so a header claiming gigabytes holds no more than
// MAX_VALUE bytes of memory at any time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/io_error.hpp"
#include "core/result.hpp"

namespace vanto::tar {

// The longest path or link path that an archive may give; no system makes longer ones.
inline constexpr std::size_t MAX_NAME = 64 * 1024;

// What the records say about the entry that follows them. A record with an empty value removes
// the value, so the header's own field applies again.
struct PaxRecords {
  std::optional<std::string> path;
  std::optional<std::string> link_path;
  std::optional<std::uint64_t> size;
  // Set when an "mtime" record is present; `mtime` empty then means it cannot be read.
  bool has_mtime = false;
  std::optional<std::uint64_t> mtime;
  // A sparse file in GNU's pax form: the format's version, the file's own name and length.
  std::optional<std::uint64_t> sparse_major, sparse_minor;
  std::optional<std::string> sparse_name;
  std::optional<std::uint64_t> sparse_real_size;
  // A record that only GNU's old sparse formats 0.0 and 0.1 write.
  bool old_sparse = false;
};

class PaxParser {
 public:
  // Records of a further header override those of `earlier` one by one.
  explicit PaxParser(PaxRecords earlier = {}) : records_(std::move(earlier)) {}

  // Takes the next piece of the header's data. Fails with "malformed pax extension"
  // (InvalidData) for a record that does not follow the form, a number that is not one or a
  // name holding a NUL, and with a message naming the limit for a kept value longer than
  // MAX_NAME.
  Result<void, IoError> feed(std::string_view piece);
  // The records, once all the data has been fed; fails as feed() does when the data ends
  // inside a record.
  Result<PaxRecords, IoError> finish();

 private:
  enum class State { Length, Key, Value, Newline };
  // The keys read; every other record is counted past.
  enum class Key {
    Other,
    Path,
    LinkPath,
    Size,
    Mtime,
    SparseMajor,
    SparseMinor,
    SparseName,
    SparseRealSize,
    OldSparse,  // only noted
  };
  // Takes the key just read and counts out its value; fails for a kept value over the limit.
  Result<void, IoError> end_key();
  // Whether the value of the current record is stored.
  bool keeps_value() const { return kind_ != Key::Other && kind_ != Key::OldSparse; }
  // Applies the value just read to the records; fails for a number or a name that is none.
  Result<void, IoError> end_value();

  State state_ = State::Length;
  std::uint64_t length_ = 0;    // of the record being read
  std::uint64_t consumed_ = 0;  // bytes of it read so far
  std::size_t digits_ = 0;
  std::string key_;
  Key kind_ = Key::Other;
  std::uint64_t value_left_ = 0;
  std::string value_;
  PaxRecords records_;
};

}  // namespace vanto::tar
