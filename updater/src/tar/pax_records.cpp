/*
 * Reads pax records with a state machine that goes from length to key, value, newline and back to
 * length. feed() keeps its place in members between calls, so a piece may end anywhere. A finished
 * key goes to end_key(), which settles whether the value is stored, and a finished record to
 * end_value(), which applies it to records_. finish() comes once, after the last piece, because it
 * moves the records out.
 */
#include "tar/pax_records.hpp"

#include <algorithm>
#include <utility>

#include "tar/numbers.hpp"

namespace vanto::tar {
namespace {

// Longer keys are none of those read, and are not stored whole.
constexpr std::size_t MAX_KEY = 32;
// Nineteen nines are still below 2^64, so length_ cannot overflow while its digits are added.
constexpr std::size_t MAX_DIGITS = 19;  // a length beyond that could not be in any archive

IoError malformed() { return {IoErrorKind::InvalidData, "malformed pax extension"}; }

// The whole seconds of a pax time ("1700000000", "1700000000.25"); nullopt for a negative or
// unreadable one.
std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    std::string_view fraction = text.substr(dot + 1);
    // The fraction is checked and then dropped, so "1700000000.25" gives 1700000000; a bare dot at
    // the end passes too.
    if (!fraction.empty() && !parse_decimal(fraction)) return std::nullopt;
    text = text.substr(0, dot);
  }
  return parse_decimal(text);
}

}  // namespace

Result<void, IoError> PaxParser::end_key() {
  static constexpr std::pair<std::string_view, Key> KEYS[] = {
      {"path", Key::Path},
      {"linkpath", Key::LinkPath},
      {"size", Key::Size},
      {"mtime", Key::Mtime},
      {"GNU.sparse.major", Key::SparseMajor},
      {"GNU.sparse.minor", Key::SparseMinor},
      {"GNU.sparse.name", Key::SparseName},
      {"GNU.sparse.realsize", Key::SparseRealSize},
      {"GNU.sparse.size", Key::OldSparse},
      {"GNU.sparse.numblocks", Key::OldSparse},
      {"GNU.sparse.offset", Key::OldSparse},
      {"GNU.sparse.numbytes", Key::OldSparse},
      {"GNU.sparse.map", Key::OldSparse},
  };
  kind_ = Key::Other;
  for (const auto& [text, kind] : KEYS) {
    if (key_ == text) kind_ = kind;
  }
  // Set from the key alone: the value is not stored, so an empty one does not clear the flag.
  if (kind_ == Key::OldSparse) records_.old_sparse = true;
  // What is left of the record: the value and its newline.
  value_left_ = length_ - consumed_ - 1;
  // In "9 path=a\n", 7 bytes are consumed once the "=" is read, which leaves 9 - 7 - 1 = 1 byte of
  // value. feed() has made sure that consumed_ is below length_, so the subtraction cannot wrap.
  value_.clear();
  // Tested on the declared length, before a byte of the value is stored.
  if (keeps_value() && value_left_ > MAX_NAME) {
    return Err(IoError(IoErrorKind::InvalidData, "pax record `" + key_ + "` of " +
                                                     std::to_string(value_left_) +
                                                     " bytes is longer than the limit of " +
                                                     std::to_string(MAX_NAME) + " bytes"));
  }
  state_ = value_left_ == 0 ? State::Newline : State::Value;
  return {};
}

Result<void, IoError> PaxParser::end_value() {
  // An empty value removes the value that an earlier record gave. No name holds a NUL: the
  // system would end the name there, so that "..\0x" would be "..".
  auto text = [&](std::optional<std::string>& field) -> Result<void, IoError> {
    if (value_.find('\0') != std::string::npos) return Err(malformed());
    // The moved-from value_ is not read again, as end_key() clears it for the next record.
    field = value_.empty() ? std::nullopt : std::optional(std::move(value_));
    return {};
  };
  auto number = [&](std::optional<std::uint64_t>& field) -> Result<void, IoError> {
    field = value_.empty() ? std::nullopt : parse_decimal(value_);
    if (!value_.empty() && !field) return Err(malformed());
    return {};
  };
  switch (kind_) {
    case Key::Path:
      return text(records_.path);
    case Key::LinkPath:
      return text(records_.link_path);
    case Key::SparseName:
      return text(records_.sparse_name);
    case Key::Size:
      return number(records_.size);
    case Key::SparseMajor:
      return number(records_.sparse_major);
    case Key::SparseMinor:
      return number(records_.sparse_minor);
    case Key::SparseRealSize:
      return number(records_.sparse_real_size);
    case Key::Mtime:
      // Unlike the other numbers, an unreadable time is no error: has_mtime stays true with mtime
      // empty. An empty value resets both, so the header's field counts again.
      records_.has_mtime = !value_.empty();
      records_.mtime = value_.empty() ? std::nullopt : parse_seconds(value_);
      return {};
    case Key::Other:
    case Key::OldSparse:
      return {};
  }
  return {};
}

Result<void, IoError> PaxParser::feed(std::string_view piece) {
  while (!piece.empty()) {
    switch (state_) {
      case State::Length: {
        char c = piece.front();
        piece.remove_prefix(1);
        // A space ends the length only after a digit; a leading one falls through to the digit
        // test and fails. LENGTH counts its own digits and this space, so consumed_ starts with
        // them.
        if (c == ' ' && digits_ > 0) {
          consumed_ = digits_ + 1;
          key_.clear();
          state_ = State::Key;
          break;
        }
        if (c < '0' || c > '9' || ++digits_ > MAX_DIGITS) return Err(malformed());
        length_ = length_ * 10 + static_cast<std::uint64_t>(c - '0');
        break;
      }
      case State::Key: {
        char c = piece.front();
        piece.remove_prefix(1);
        // The record must keep room for its newline.
        if (++consumed_ >= length_) return Err(malformed());
        if (c == '=') {
          if (key_.empty()) return Err(malformed());
          if (auto ended = end_key(); !ended) return ended;
        } else if (key_.size() <= MAX_KEY) {
          // Grows to at most 33 bytes, one past MAX_KEY, so a cut key is still longer than each
          // entry of KEYS and cannot match one.
          key_ += c;
        }
        break;
      }
      case State::Value: {
        auto n = static_cast<std::size_t>(std::min<std::uint64_t>(value_left_, piece.size()));
        if (keeps_value()) value_.append(piece.substr(0, n));
        piece.remove_prefix(n);
        value_left_ -= n;
        consumed_ += n;
        if (value_left_ == 0) state_ = State::Newline;
        break;
      }
      case State::Newline: {
        char c = piece.front();
        piece.remove_prefix(1);
        // The length decides where a value ends, so newlines inside it are kept. A length one too
        // short finds the value's last byte here instead.
        if (c != '\n') return Err(malformed());
        if (auto ended = end_value(); !ended) return ended;
        state_ = State::Length;
        length_ = 0;
        digits_ = 0;
        break;
      }
    }
  }
  return {};
}

Result<PaxRecords, IoError> PaxParser::finish() {
  // Data may end only between records. Empty data passes and gives back the earlier records
  // unchanged.
  if (state_ != State::Length || digits_ != 0) return Err(malformed());
  return std::move(records_);
}

}  // namespace vanto::tar
