#pragma once

// The tar reader: walks the members of an archive read from a byte stream in one pass. It
// applies pax extended records (path, linkpath, size, mtime), GNU long names and long link
// names to the member that follows them, skips pax global headers, reads GNU sparse maps (of
// old GNU headers and of GNU's pax format 1.0), and hands each member's data out in pieces
// straight from its own buffer. It holds no more than its buffer and the names and sparse map
// of one member, whatever sizes the archive claims: a record is kept only as far as its data
// has actually arrived.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_source.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"
#include "tar/entry.hpp"
#include "tar/header.hpp"
#include "tar/pax_records.hpp"
#include "tar/sparse_map.hpp"

namespace vanto::tar {

// A piece of a member's data and where it goes in the file.
struct DataPiece {
  std::uint64_t offset = 0;
  // Valid until the reader is next used; empty when no data is left or the stream has ended.
  std::string_view bytes;
};

class Reader {
 public:
  static constexpr std::size_t BUFFER = 256 * 1024;

  // Reads from `source`, which must outlive the reader.
  explicit Reader(ByteSource& source);

  // The next member, after what is left of the current one's data; nullopt at an all-zero
  // block or where the stream ends on a block boundary. Fails with the source's failure,
  // "failed to read entire block" (UnexpectedEof) when the stream ends inside a block,
  // "archive header checksum mismatch" (InvalidData), a message (InvalidData) naming a
  // numeric field that cannot be read, a malformed pax record, an overlong name or a sparse
  // map that does not fit the data, or "unsupported sparse format of `{}`" (Unsupported) for
  // GNU's old pax sparse formats 0.0 and 0.1.
  Result<std::optional<Entry>, IoError> next_entry();

  // The next piece of the current member's data. An empty piece while data_left() is not 0
  // means that the stream ended inside the data. Fails with the source's failure.
  Result<DataPiece, IoError> read_data();
  // The bytes of the current member's data not yet handed out.
  std::uint64_t data_left() const { return data_left_; }

 private:
  // The next block; nullopt when the stream ends before it starts.
  Result<std::optional<Block>, IoError> read_block();
  // Fills the buffer with at least `n` bytes where the stream has them.
  Result<void, IoError> fill(std::size_t n);
  // Up to `max` buffered bytes, taken from the buffer; reads when it is empty.
  Result<std::string_view, IoError> take(std::uint64_t max);
  // Passes over `n` bytes of the stream; fails as a short block when it ends first.
  Result<void, IoError> skip(std::uint64_t n);
  Result<void, IoError> skip_rest_of_entry();
  // What the records before a member say about it.
  struct Pending {
    PaxRecords pax;
    std::optional<std::string> long_name, long_link;
  };
  // Reads the record of a header of `type` whose data is `size` bytes into `pending`; false
  // when the header is a member's own.
  Result<bool, IoError> read_meta_record(char type, std::uint64_t size, Pending& pending);
  // Makes the member's `stored` bytes of data the current ones, with the sparse map that
  // places them; sets the entry's size.
  Result<void, IoError> start_data(const Block& header, const PaxRecords& pax, std::uint64_t stored,
                                   Entry& entry);
  // The data of a GNU long name or long link name record.
  Result<std::string, IoError> read_long_name(std::uint64_t size);
  // The map of a GNU sparse entry, from its header and the extension blocks after it.
  Result<void, IoError> read_sparse_map(const Block& header);
  // The map that GNU's pax sparse format 1.0 puts before the data: decimal lines (the number
  // of runs, then each run's offset and length) filling whole blocks.
  Result<void, IoError> read_sparse_map_text();
  // One decimal line of that map, counted against the member's data.
  Result<std::uint64_t, IoError> read_map_number();
  // Reads `size` bytes of record data and its padding, handing each piece to `consume`.
  template <class Consume>
  Result<void, IoError> read_record(std::uint64_t size, Consume&& consume);

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // the buffered bytes not yet taken
  bool source_ended_ = false;
  bool archive_ended_ = false;

  // The current member's data: what is left of it, the padding after it, and where the next
  // piece goes in the file.
  std::uint64_t data_left_ = 0;
  std::uint64_t padding_ = 0;
  std::vector<SparseSegment> segments_;  // where the data goes: one run unless sparse
  std::size_t next_segment_ = 0;
  std::uint64_t segment_left_ = 0;
  std::uint64_t file_offset_ = 0;
};

}  // namespace vanto::tar
