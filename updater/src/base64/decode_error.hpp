#pragma once

// The failure of the strict base64 decoder: which rule the text broke, and where.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/failure.hpp"

namespace vanto::base64 {

// A closed set; new kinds go at the end.
enum class DecodeErrorKind : std::uint8_t {
  InvalidByte,        // a byte outside the alphabet, or an "=" where no padding may stand
  InvalidLength,      // the length leaves a single symbol over a multiple of four
  InvalidLastSymbol,  // the last symbol has data-less low bits that are not zero
  InvalidPadding,     // the padding does not complete the last group of four
};

class DecodeError final : public Failure {
 public:
  // "Invalid symbol {byte}, offset {offset}.", the byte as a decimal number.
  static DecodeError invalid_byte(std::size_t offset, std::uint8_t byte) {
    return {DecodeErrorKind::InvalidByte, offset, byte};
  }
  // "Invalid input length: {length}".
  static DecodeError invalid_length(std::size_t length) {
    return {DecodeErrorKind::InvalidLength, length, 0};
  }
  // "Invalid last symbol {byte}, offset {offset}.".
  static DecodeError invalid_last_symbol(std::size_t offset, std::uint8_t byte) {
    return {DecodeErrorKind::InvalidLastSymbol, offset, byte};
  }
  // "Invalid padding".
  static DecodeError invalid_padding() { return {DecodeErrorKind::InvalidPadding, 0, 0}; }

  DecodeErrorKind kind() const noexcept { return kind_; }
  // The zero-based offset of the byte concerned (InvalidByte, InvalidLastSymbol), else 0.
  std::size_t offset() const noexcept { return has_byte() ? number_ : 0; }
  // The byte concerned (InvalidByte, InvalidLastSymbol), else 0.
  std::uint8_t byte() const noexcept { return byte_; }
  // The text's length (InvalidLength), else 0.
  std::size_t length() const noexcept {
    return kind_ == DecodeErrorKind::InvalidLength ? number_ : 0;
  }

  std::string message() const override;

  friend bool operator==(const DecodeError& a, const DecodeError& b) {
    return a.kind_ == b.kind_ && a.number_ == b.number_ && a.byte_ == b.byte_;
  }

 protected:
  // InvalidByte(12, 42), InvalidLength(5), InvalidLastSymbol(3, 82), InvalidPadding.
  std::string debug_text(DebugStyle style) const override;

 private:
  DecodeError(DecodeErrorKind kind, std::size_t number, std::uint8_t byte)
      : kind_(kind), number_(number), byte_(byte) {}
  bool has_byte() const noexcept {
    return kind_ == DecodeErrorKind::InvalidByte || kind_ == DecodeErrorKind::InvalidLastSymbol;
  }

  DecodeErrorKind kind_;
  std::size_t number_;  // the offset or the length
  std::uint8_t byte_;
};

}  // namespace vanto::base64
