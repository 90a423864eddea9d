#include "tar/pax_records.hpp"

#include <algorithm>

#include "tar/numbers.hpp"

namespace vanto::tar {
namespace {

// The keys kept; longer ones are none of them and are not stored.
constexpr std::size_t MAX_KEY = 16;
constexpr std::size_t MAX_DIGITS = 19;  // a length beyond that could not be in any archive
constexpr std::string_view PATH = "path";
constexpr std::string_view LINK_PATH = "linkpath";
constexpr std::string_view SIZE = "size";
constexpr std::string_view MTIME = "mtime";

IoError malformed() { return {IoErrorKind::InvalidData, "malformed pax extension"}; }

// The whole seconds of a pax time ("1700000000", "1700000000.25"); nullopt for a negative or
// unreadable one.
std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    std::string_view fraction = text.substr(dot + 1);
    if (!fraction.empty() && !parse_decimal(fraction)) return std::nullopt;
    text = text.substr(0, dot);
  }
  return parse_decimal(text);
}

}  // namespace

Result<void, IoError> PaxParser::end_key() {
  bool known = key_ == PATH || key_ == LINK_PATH || key_ == SIZE || key_ == MTIME;
  // What is left of the record: the value and its newline.
  if (consumed_ >= length_) return Err(malformed());
  value_left_ = length_ - consumed_ - 1;
  keep_value_ = known;
  value_.clear();
  if (keep_value_ && value_left_ > MAX_NAME) {
    return Err(IoError(IoErrorKind::InvalidData, "pax record `" + key_ + "` of " +
                                                     std::to_string(value_left_) +
                                                     " bytes is longer than the limit of " +
                                                     std::to_string(MAX_NAME) + " bytes"));
  }
  state_ = value_left_ == 0 ? State::Newline : State::Value;
  return {};
}

Result<void, IoError> PaxParser::end_value() {
  if (!keep_value_) return {};
  bool erase = value_.empty();
  if (key_ == PATH) {
    records_.path = erase ? std::nullopt : std::optional(std::move(value_));
  } else if (key_ == LINK_PATH) {
    records_.link_path = erase ? std::nullopt : std::optional(std::move(value_));
  } else if (key_ == SIZE) {
    records_.size = std::nullopt;
    if (!erase) {
      records_.size = parse_decimal(value_);
      if (!records_.size) return Err(malformed());
    }
  } else if (key_ == MTIME) {
    records_.has_mtime = !erase;
    records_.mtime = erase ? std::nullopt : parse_seconds(value_);
  }
  return {};
}

Result<void, IoError> PaxParser::feed(std::string_view piece) {
  while (!piece.empty()) {
    switch (state_) {
      case State::Length: {
        char c = piece.front();
        piece.remove_prefix(1);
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
        if (++consumed_ >= length_) return Err(malformed());
        if (c == '=') {
          if (key_.empty()) return Err(malformed());
          if (auto ended = end_key(); !ended) return ended;
        } else if (key_.size() <= MAX_KEY) {
          key_ += c;
        }
        break;
      }
      case State::Value: {
        auto n = static_cast<std::size_t>(std::min<std::uint64_t>(value_left_, piece.size()));
        if (keep_value_) value_.append(piece.substr(0, n));
        piece.remove_prefix(n);
        value_left_ -= n;
        consumed_ += n;
        if (value_left_ == 0) state_ = State::Newline;
        break;
      }
      case State::Newline: {
        char c = piece.front();
        piece.remove_prefix(1);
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
  if (state_ != State::Length || digits_ != 0) return Err(malformed());
  return std::move(records_);
}

}  // namespace vanto::tar
