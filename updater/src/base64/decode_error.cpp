/*
 * Renders a DecodeError as a message and as debug text, both by switching on the kind, which also
 * decides whether number_ is an offset or a length. InvalidPadding has neither and gives fixed
 * text.
 */
#include "base64/decode_error.hpp"

#include "core/debug_text.hpp"

namespace vanto::base64 {

std::string DecodeError::message() const {
  switch (kind_) {
    case DecodeErrorKind::InvalidByte:
      // std::to_string widens the byte to int, so it prints as a decimal number and not as a
      // character.
      return "Invalid symbol " + std::to_string(byte_) + ", offset " + std::to_string(number_) +
             ".";
    case DecodeErrorKind::InvalidLength:
      return "Invalid input length: " + std::to_string(number_);
    case DecodeErrorKind::InvalidLastSymbol:
      return "Invalid last symbol " + std::to_string(byte_) + ", offset " +
             std::to_string(number_) + ".";
    case DecodeErrorKind::InvalidPadding:
      break;
  }
  return "Invalid padding";
}

// The offset comes first and the byte second, the reverse of message(): the "R" of "QR==" gives
// InvalidLastSymbol(1, 82).
std::string DecodeError::debug_text(DebugStyle style) const {
  switch (kind_) {
    case DecodeErrorKind::InvalidByte:
      return DebugTuple("InvalidByte", style)
          .field(std::to_string(number_))
          .field(std::to_string(byte_))
          .finish();
    case DecodeErrorKind::InvalidLength:
      return DebugTuple("InvalidLength", style).field(std::to_string(number_)).finish();
    case DecodeErrorKind::InvalidLastSymbol:
      return DebugTuple("InvalidLastSymbol", style)
          .field(std::to_string(number_))
          .field(std::to_string(byte_))
          .finish();
    case DecodeErrorKind::InvalidPadding:
      break;
  }
  return "InvalidPadding";
}

}  // namespace vanto::base64
