// Fuzz entry for the strict base64 decoder: whatever it accepts is canonical, so encoding the
// bytes gives the same text back; whatever it rejects names a byte inside the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base64/decode.hpp"
#include "base64/encode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vanto::base64::DecodeErrorKind;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = vanto::base64::decode(text);
  if (decoded) {
    if (vanto::base64::encode(*decoded) != text) std::abort();
    return 0;
  }
  const auto& error = decoded.error();
  switch (error.kind()) {
    case DecodeErrorKind::InvalidByte:
    case DecodeErrorKind::InvalidLastSymbol:
      if (error.offset() >= size || data[error.offset()] != error.byte()) std::abort();
      break;
    case DecodeErrorKind::InvalidLength:
      if (error.length() != size || size % 4 != 1) std::abort();
      break;
    case DecodeErrorKind::InvalidPadding:
      if (size % 4 == 0) std::abort();
      break;
  }
  return 0;
}
