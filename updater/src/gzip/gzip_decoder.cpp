/*
 * Inflates gzip data held in memory, which may be several members in a row, into buffers the
 * caller supplies. read() moves through phases: a member's fixed header is checked, the rest of
 * its header parsed, its body inflated, and then the next member starts or the input ends. The
 * place in the input lives only in the inflater's `next_in`, from which position() derives it. A
 * member's checksum is compared only once its end is reached, so a caller that stops early calls
 * finish() to have the rest checked.
 */
#include "gzip/gzip_decoder.hpp"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace vanto::gzip {
namespace {

constexpr std::uint8_t MAGIC[] = {0x1f, 0x8b};
constexpr std::uint8_t METHOD_DEFLATE = 8;
// Bits 5 to 7 of the flag byte: 0x20 is refused, 0x1f passes.
constexpr std::uint8_t RESERVED_FLAGS = 0xe0;
constexpr std::size_t FIXED_HEADER = 10;

IoError invalid_header(IoErrorKind kind = IoErrorKind::InvalidData) {
  return {kind, "invalid gzip header"};
}

}  // namespace

Decoder::Decoder(std::string_view compressed)
    : input_(compressed),
      state_(std::make_unique<inflate_state>()),
      header_(std::make_unique<isal_gzip_header>()) {}

Decoder::~Decoder() = default;

// Valid only once start_member() has set `next_in`, which is null before; callers look at
// `first_member_` first.
std::size_t Decoder::position() const {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(state_->next_in) - input_.data());
}

// Renews only the count, as `next_in` already stands on the next byte. The count has 32 bits, so a
// long input goes in by windows; at the input's end it stays 0.
void Decoder::feed() {
  if (state_->avail_in != 0) return;
  std::size_t at = position();
  state_->avail_in = static_cast<std::uint32_t>(std::min(INPUT_WINDOW, input_.size() - at));
}

// The fixed part of a member's header is checked here, from memory: ISA-L accepts reserved
// flag bits, which RFC 1952 makes an error.
Result<void, IoError> Decoder::start_member() {
  std::size_t at = first_member_ ? 0 : position();
  std::string_view rest = input_.substr(at);
  std::array<std::uint8_t, FIXED_HEADER> fixed{};
  std::copy_n(rest.begin(), std::min(rest.size(), fixed.size()), fixed.begin());
  std::size_t known = std::min(rest.size(), fixed.size());
  bool bad = (known > 0 && fixed[0] != MAGIC[0]) || (known > 1 && fixed[1] != MAGIC[1]) ||
             (known > 2 && fixed[2] != METHOD_DEFLATE) ||
             (known > 3 && (fixed[3] & RESERVED_FLAGS));
  // Wrong bytes are judged before missing ones: a two-byte input "PK" is InvalidData, while a lone
  // 0x1f, or no input at all, is UnexpectedEof.
  if (bad) return Err(invalid_header());
  if (known < FIXED_HEADER) return Err(invalid_header(IoErrorKind::UnexpectedEof));

  if (first_member_) {
    isal_inflate_init(state_.get());
  } else {
    isal_inflate_reset(state_.get());
  }
  first_member_ = false;
  // The header is read by isal_read_gzip_header, the trailer checked by the inflater: so each
  // checksum failure is known by where it arises.
  state_->crc_flag = ISAL_GZIP_NO_HDR_VER;
  // Back to the member's first byte: the check above only looked, and ISA-L parses the whole
  // header itself.
  state_->next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(input_.data() + at));
  state_->avail_in = 0;
  isal_gzip_header_init(header_.get());
  phase_ = Phase::Header;
  return {};
}

// Loops because a header with a long name or extra field may span several windows.
Result<void, IoError> Decoder::read_header() {
  for (;;) {
    feed();
    int status = isal_read_gzip_header(state_.get(), header_.get());
    if (status == ISAL_DECOMP_OK) {
      phase_ = Phase::Body;
      return {};
    }
    // The header reader takes all it is given before it asks for more; one that stops
    // without doing so would never end.
    if (status != ISAL_END_INPUT || state_->avail_in != 0) return Err(invalid_header());
    if (position() == input_.size()) return Err(invalid_header(IoErrorKind::UnexpectedEof));
  }
}

// Fills `out` completely unless the input ends first, so one call may cross members. A count of 0
// marks the end only if `out` is not empty. An error hides the bytes this call had already
// written.
Result<std::size_t, IoError> Decoder::read(std::span<char> out) {
  std::size_t produced = 0;
  for (;;) {
    switch (phase_) {
      case Phase::End:
        return produced;
      case Phase::MemberStart:
        // An empty input is not an empty archive: it goes on to start_member(), which reports it
        // as cut short.
        if (!first_member_ && position() == input_.size()) {
          phase_ = Phase::End;
          break;
        }
        if (auto started = start_member(); !started) return Err(std::move(started).error());
        break;
      case Phase::Header:
        if (auto header = read_header(); !header) return Err(std::move(header).error());
        break;
      case Phase::Body: {
        feed();
        // Set before every call: starting a member resets the inflater's output too.
        state_->next_out = reinterpret_cast<std::uint8_t*>(out.data() + produced);
        state_->avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(
            out.size() - produced, std::numeric_limits<std::uint32_t>::max()));
        const std::uint32_t in_before = state_->avail_in, out_before = state_->avail_out;
        int status = isal_inflate(state_.get());
        if (status == ISAL_INCORRECT_CHECKSUM)
          return Err(IoError(IoErrorKind::InvalidData,
                             "corrupt gzip stream does not have a matching checksum"));
        if (status != ISAL_DECOMP_OK)
          return Err(IoError(IoErrorKind::InvalidData, "corrupt deflate stream"));
        // Set before the return for a full buffer, so that the next call goes on with the next
        // member.
        if (state_->block_state == ISAL_BLOCK_FINISH) phase_ = Phase::MemberStart;
        produced += out_before - state_->avail_out;
        if (produced == out.size()) return produced;
        if (phase_ == Phase::MemberStart) break;
        bool stalled = state_->avail_in == in_before && state_->avail_out == out_before;
        // Room is left in `out` and the member is unfinished, so used-up input means a cut stream.
        // Input left over without progress is corrupt, and would otherwise loop forever.
        if (state_->avail_in == 0 && position() == input_.size())
          return Err(IoError(IoErrorKind::UnexpectedEof, "unexpected end of gzip stream"));
        if (stalled) return Err(IoError(IoErrorKind::InvalidData, "corrupt deflate stream"));
        break;
      }
    }
  }
}

// The output is thrown away; reading on to the end is what checks the remaining data and
// checksums.
Result<void, IoError> Decoder::finish() {
  std::array<char, 64 * 1024> sink;
  for (;;) {
    auto n = read(sink);
    if (!n) return Err(std::move(n).error());
    if (*n == 0) return {};
  }
}

}  // namespace vanto::gzip
