/*
 * Reads a tar archive in one forward pass, through a buffer that fill() refills and take() hands
 * out as views. next_entry() skips what is left of the last entry, gathers the pax and GNU records
 * in front of the next one and lets start_data() lay out its data as a list of segments, which
 * read_data() then walks. They share data_left_, padding_ and the segment position, so read_data()
 * serves the entry that next_entry() returned last.
 */
#include "tar/tar_reader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/escape.hpp"
#include "tar/numbers.hpp"
#include "tar/pax_records.hpp"

namespace vanto::tar {
namespace {

constexpr char PAX_EXTENDED = 'x';
constexpr char PAX_GLOBAL = 'g';
constexpr char GNU_LONG_NAME = 'L';
constexpr char GNU_LONG_LINK = 'K';
constexpr char GNU_SPARSE = 'S';

IoError short_block() { return {IoErrorKind::UnexpectedEof, "failed to read entire block"}; }

IoError invalid_field(std::string_view name, std::string_view path) {
  return {IoErrorKind::InvalidData, "invalid " + std::string(name) +
                                        " field in the archive header of `" + lossy_utf8(path) +
                                        "`"};
}

// The outer remainder turns 512 into 0 for a size that fills its blocks: 1000 bytes need 24 more,
// 1024 need none.
std::uint64_t padding_of(std::uint64_t size) { return (BLOCK - size % BLOCK) % BLOCK; }

std::string header_path(const Block& header) {
  std::string name(text(header, field::NAME));
  if (!is_ustar(header)) return name;
  std::string_view prefix = text(header, field::PREFIX);
  return prefix.empty() ? name : std::string(prefix) + "/" + name;
}

}  // namespace

Reader::Reader(ByteSource& source) : source_(source), buffer_(new char[BUFFER]) {}

// Tries to have n bytes ready in the buffer. Fewer are left when the source ends first, which is
// no error here, so callers compare the count themselves. n must not exceed BUFFER, and moving the
// unread bytes to the front spoils views handed out earlier.
Result<void, IoError> Reader::fill(std::size_t n) {
  if (end_ - begin_ >= n) return {};
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (end_ < n && !source_ended_) {
    auto got = source_.read({buffer_.get() + end_, BUFFER - end_});
    if (!got) return Err(std::move(got).error());
    source_ended_ = *got == 0;
    end_ += *got;
  }
  return {};
}

// Hands out up to `max` bytes as a view into the buffer, so the view holds only until the buffer
// is refilled. It may be shorter than asked, which is why callers loop; an empty one for a `max`
// above 0 means that the source has ended.
Result<std::string_view, IoError> Reader::take(std::uint64_t max) {
  if (begin_ == end_) {
    begin_ = end_ = 0;
    if (auto filled = fill(1); !filled) return Err(std::move(filled).error());
  }
  auto n = static_cast<std::size_t>(std::min<std::uint64_t>(max, end_ - begin_));
  std::string_view piece(buffer_.get() + begin_, n);
  begin_ += n;
  return piece;
}

Result<void, IoError> Reader::skip(std::uint64_t n) {
  while (n > 0) {
    auto piece = take(n);
    if (!piece) return Err(std::move(piece).error());
    if (piece->empty()) return Err(short_block());
    n -= piece->size();
  }
  return {};
}

Result<std::optional<Block>, IoError> Reader::read_block() {
  if (auto filled = fill(BLOCK); !filled) return Err(std::move(filled).error());
  // An end exactly between blocks gives nullopt and is left to the caller: next_entry() takes it
  // for the end of the archive, read_sparse_map() for an error.
  if (end_ == begin_) return std::optional<Block>();
  if (end_ - begin_ < BLOCK) return Err(short_block());
  Block block;
  std::memcpy(block.data(), buffer_.get() + begin_, BLOCK);
  begin_ += BLOCK;
  return std::optional(block);
}

Result<void, IoError> Reader::skip_rest_of_entry() {
  // read_data() may have taken part of the data already, so data_left_ counts just the rest. The
  // padding follows the data in the archive and has to be skipped second.
  if (auto skipped = skip(data_left_); !skipped) return skipped;
  data_left_ = 0;
  if (auto skipped = skip(padding_); !skipped) return skipped;
  padding_ = 0;
  return {};
}

template <class Consume>
Result<void, IoError> Reader::read_record(std::uint64_t size, Consume&& consume) {
  for (std::uint64_t left = size; left > 0;) {
    auto piece = take(left);
    if (!piece) return Err(std::move(piece).error());
    if (piece->empty()) return Err(short_block());
    // The piece is a view that the next take() may overwrite, so `consume` has to copy what it
    // keeps.
    if (auto consumed = consume(*piece); !consumed) return consumed;
    left -= piece->size();
  }
  return skip(padding_of(size));
}

Result<std::string, IoError> Reader::read_long_name(std::uint64_t size) {
  // The name is followed by a NUL, which the limit does not count.
  if (size > MAX_NAME + 1) {
    return Err(IoError(IoErrorKind::InvalidData, "GNU long name record of " + std::to_string(size) +
                                                     " bytes is longer than the limit of " +
                                                     std::to_string(MAX_NAME) + " bytes"));
  }
  std::string name;
  name.reserve(static_cast<std::size_t>(size));
  auto read = read_record(size, [&](std::string_view piece) -> Result<void, IoError> {
    name += piece;
    return {};
  });
  if (!read) return Err(std::move(read).error());
  // npos is the largest size_t, so a name without a NUL keeps its full size.
  name.resize(std::min(name.size(), name.find('\0')));
  return name;
}

Result<void, IoError> Reader::read_sparse_map(const Block& header) {
  if (auto added = add_sparse_entries(bytes(header, field::GNU_SPARSE), segments_); !added)
    return added;
  // The extension blocks lie between the header and the data and are not part of the stored size,
  // so reading them leaves data_left_ alone.
  for (bool extended = header[field::GNU_IS_EXTENDED.offset] != '\0'; extended;) {
    auto block = read_block();
    if (!block) return Err(std::move(block).error());
    if (!*block) return Err(short_block());
    if (auto added = add_sparse_entries(bytes(**block, field::EXTENSION_SPARSE), segments_); !added)
      return added;
    extended = (**block)[field::EXTENSION_IS_EXTENDED.offset] != '\0';
  }
  return {};
}

// Reads one line of the map byte by byte, since its length is not known ahead. Each byte comes off
// data_left_, which keeps the map within the entry's own data.
Result<std::uint64_t, IoError> Reader::read_map_number() {
  std::uint64_t value = 0;
  for (std::size_t digits = 0;; ++digits) {
    if (data_left_ == 0) return Err(invalid_sparse_map());
    auto piece = take(1);
    if (!piece) return Err(std::move(piece).error());
    if (piece->empty()) return Err(short_block());
    --data_left_;
    char c = piece->front();
    // A newline with no digit before it falls through to the test below and is refused.
    if (c == '\n' && digits > 0) return value;
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (c < '0' || c > '9' || value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
      return Err(invalid_sparse_map());
    value = value * 10 + digit;
  }
}

Result<void, IoError> Reader::read_sparse_map_text() {
  const std::uint64_t start = data_left_;
  auto count = read_map_number();
  if (!count) return Err(std::move(count).error());
  // The count is not used to reserve memory. Each entry must be backed by bytes of data, so an
  // inflated count fails once they run out.
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto offset = read_map_number();
    if (!offset) return Err(std::move(offset).error());
    auto length = read_map_number();
    if (!length) return Err(std::move(length).error());
    if (*length != 0) segments_.push_back({*offset, *length});
  }
  // The map fills whole blocks; the file's data starts at the next one.
  std::uint64_t rest = padding_of(start - data_left_);
  // A map text of 30 bytes is followed by 482 bytes of fill, which must belong to the entry's data
  // as well.
  if (rest > data_left_) return Err(invalid_sparse_map());
  if (auto skipped = skip(rest); !skipped) return skipped;
  data_left_ -= rest;
  return {};
}

// Gives true when the header was a record about a later entry, with its data and padding used up,
// and false with nothing read when the header is an entry itself.
Result<bool, IoError> Reader::read_meta_record(char type, std::uint64_t size, Pending& pending) {
  switch (type) {
    case PAX_EXTENDED: {
      // Starting from the pending records lets a second extended header add to the first or
      // override it.
      PaxParser parser(std::move(pending.pax));
      auto read = read_record(size, [&](std::string_view piece) { return parser.feed(piece); });
      if (!read) return Err(std::move(read).error());
      auto records = parser.finish();
      if (!records) return Err(std::move(records).error());
      pending.pax = std::move(records).value();
      return true;
    }
    case PAX_GLOBAL:
      // Global records are passed over, so their values reach no entry.
      if (auto skipped = skip(size); !skipped) return Err(std::move(skipped).error());
      if (auto skipped = skip(padding_of(size)); !skipped) return Err(std::move(skipped).error());
      return true;
    case GNU_LONG_NAME:
    case GNU_LONG_LINK: {
      auto name = read_long_name(size);
      if (!name) return Err(std::move(name).error());
      (type == GNU_LONG_NAME ? pending.long_name : pending.long_link) = std::move(name).value();
      return true;
    }
    default:
      return false;
  }
}

Result<void, IoError> Reader::start_data(const Block& header, const PaxRecords& pax,
                                         std::uint64_t stored, Entry& entry) {
  data_left_ = stored;
  // Depends on all the stored bytes, so it is worked out before read_sparse_map_text() takes the
  // map's share off data_left_.
  padding_ = padding_of(stored);
  segments_.clear();
  next_segment_ = 0;
  segment_left_ = 0;
  entry.size = stored;
  std::optional<std::uint64_t> real_size;
  if (entry.type_flag == GNU_SPARSE) {
    real_size = parse_number(bytes(header, field::GNU_REAL_SIZE));
    if (!real_size) return Err(invalid_field("sparse file size", entry.path));
    if (auto read = read_sparse_map(header); !read) return read;
  } else if (pax.sparse_major || pax.old_sparse) {
    // GNU's pax form; only its format 1.0 keeps the map where a reader of one pass finds it.
    if (pax.sparse_major != 1u || pax.sparse_minor != 0u || !pax.sparse_real_size) {
      return Err(IoError(IoErrorKind::Unsupported,
                         "unsupported sparse format of `" + lossy_utf8(entry.path) + "`"));
    }
    real_size = pax.sparse_real_size;
    if (auto read = read_sparse_map_text(); !read) return read;
  } else {
    // A plain entry is a single segment from offset 0, which lets read_data() treat it like a
    // sparse one.
    segments_.push_back({0, stored});
  }
  if (real_size) {
    // Uses data_left_, not `stored`, because a text map has already been taken off it. read_data()
    // indexes segments_ without a bounds test and relies on the lengths adding up to exactly
    // data_left_.
    if (auto checked = check_sparse_map(segments_, data_left_, *real_size); !checked)
      return checked;
    entry.size = *real_size;
  }
  return {};
}

Result<std::optional<Entry>, IoError> Reader::next_entry() {
  if (archive_ended_) return std::optional<Entry>();
  if (auto skipped = skip_rest_of_entry(); !skipped) return Err(std::move(skipped).error());

  Pending pending;
  for (;;) {
    auto block = read_block();
    if (!block) return Err(std::move(block).error());
    // One zero block is enough to end the archive; a second is not looked for.
    if (!*block || is_zero(**block)) {
      archive_ended_ = true;
      return std::optional<Entry>();
    }
    const Block& header = **block;
    if (!checksum_matches(header))
      return Err(IoError(IoErrorKind::InvalidData, "archive header checksum mismatch"));

    const PaxRecords& pax = pending.pax;
    Entry entry;
    entry.header = header;
    entry.type_flag = header[field::TYPE_FLAG.offset];
    entry.ustar = is_ustar(header);
    // Settled before the other fields are parsed, so that their errors can name the entry.
    entry.path = pax.sparse_name     ? *pax.sparse_name
                 : pax.path          ? *pax.path
                 : pending.long_name ? *pending.long_name
                                     : header_path(header);
    auto size = parse_number(bytes(header, field::SIZE));
    if (!size) return Err(invalid_field("size", entry.path));
    // A record's own length is the size in its header. A pax size is meant for the entry that
    // follows, and is applied only when start_data() is called.
    auto meta = read_meta_record(entry.type_flag, *size, pending);
    if (!meta) return Err(std::move(meta).error());
    // `pending` outlives this turn of the loop, so several records can build up for one entry;
    // each call starts with a fresh one.
    if (*meta) continue;

    std::string_view header_link = text(header, field::LINK_NAME);
    if (pax.link_path) {
      entry.link_text = pax.link_path;
    } else if (pending.long_link) {
      entry.link_text = std::move(pending.long_link);
    } else if (!header_link.empty()) {
      entry.link_text = std::string(header_link);
    }
    auto mode = parse_number(bytes(header, field::MODE));
    if (!mode || *mode > std::numeric_limits<std::uint32_t>::max())
      return Err(invalid_field("mode", entry.path));
    entry.mode = static_cast<std::uint32_t>(*mode);
    // An unreadable pax time gives nullopt and does not fall back to the header's field. Unlike a
    // bad size or mode, a bad time does not fail the entry.
    entry.mtime = pax.has_mtime ? pax.mtime : parse_number(bytes(header, field::MTIME));
    if (auto started = start_data(header, pax, pax.size.value_or(*size), entry); !started)
      return Err(std::move(started).error());
    return std::optional(std::move(entry));
  }
}

// Gives the next run of data with its offset in the file being made. Holes are not returned; they
// show as jumps between offsets.
Result<DataPiece, IoError> Reader::read_data() {
  while (segment_left_ == 0 && data_left_ > 0) {
    const SparseSegment& segment = segments_[next_segment_++];
    file_offset_ = segment.offset;
    segment_left_ = segment.length;
  }
  if (data_left_ == 0) return DataPiece{file_offset_, {}};
  // Capped by segment_left_, so that a piece never crosses into the next segment, whose data
  // belongs at another offset.
  auto piece = take(segment_left_);
  if (!piece) return Err(std::move(piece).error());
  DataPiece data{file_offset_, *piece};
  file_offset_ += piece->size();
  segment_left_ -= piece->size();
  data_left_ -= piece->size();
  return data;
}

}  // namespace vanto::tar
