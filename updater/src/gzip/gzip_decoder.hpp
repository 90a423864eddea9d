#pragma once

// The gzip decoder: inflates an in-memory gzip file (RFC 1952, a series of members) in one
// pass, through ISA-L. Its input goes to the inflater in windows of INPUT_WINDOW bytes straight
// from the caller's memory, so nothing of the compressed data is copied.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"

struct inflate_state;
struct isal_gzip_header;

namespace vanto::gzip {

class Decoder final : public ByteSource {
 public:
  static constexpr std::size_t INPUT_WINDOW = 32 * 1024;

  // Decodes `compressed`, which must outlive the decoder. Nothing is read before the first
  // read(), so a damaged header is reported there.
  explicit Decoder(std::string_view compressed);
  ~Decoder() override;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Inflates into `out` until it is full or the last member has ended, going on from one
  // member into the next; 0 once the last member has ended with no input left.
  // Fails with "invalid gzip header" (InvalidData, or UnexpectedEof when the input ends inside
  // a header, an empty input included) for a bad magic, method or flags, a header cut short, a
  // header CRC mismatch or bytes after a member that do not start another;
  // "corrupt gzip stream does not have a matching checksum" (InvalidData) for a data CRC or
  // length mismatch; "corrupt deflate stream" (InvalidData) for undecodable data; and
  // "unexpected end of gzip stream" (UnexpectedEof) when the input ends inside a member. Not to
  // be called again after a failure.
  Result<std::size_t, IoError> read(std::span<char> out) override;

  // Reads and discards the rest of the stream, so that every member's checksum is checked;
  // fails as read() does.
  Result<void, IoError> finish();

 private:
  enum class Phase { MemberStart, Header, Body, End };

  // Checks the fixed part of the next member's header and resets the inflater for it.
  Result<void, IoError> start_member();
  // Reads the rest of the header (extra field, name, comment, header CRC), across windows.
  Result<void, IoError> read_header();
  // Hands the inflater the next window when it has used up the last one.
  void feed();
  // The offset in the input of the next byte that the inflater has not taken.
  std::size_t position() const;

  std::string_view input_;
  std::unique_ptr<inflate_state> state_;
  std::unique_ptr<isal_gzip_header> header_;  // a member's header, read across windows
  Phase phase_ = Phase::MemberStart;
  bool first_member_ = true;
};

}  // namespace vanto::gzip
