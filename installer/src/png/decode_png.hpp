#pragma once

// PNG decoding over libpng, to 8-bit RGBA whatever the file's own format.

#include <cstdint>
#include <span>
#include <vector>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto::png {

// 4 bytes a pixel (red, green, blue, alpha), rows top to bottom with no gap.
struct RgbaImage {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The image in the PNG file `bytes`, converted to 8-bit RGBA. Fails with libpng's description
// when the data is not a PNG it can read, or when the image has more than 2^26 pixels.
Result<RgbaImage, MessageFailure> decode_png(std::span<const unsigned char> bytes);

}  // namespace vanto::png
