/*
 * Decodes a PNG held in memory with libpng's simplified API in two steps: the header is read
 * first, so that the size can be checked and the buffer allocated, then the pixels are written
 * into it.
 */
#include "png/decode_png.hpp"

#include <png.h>

#include <cstring>
#include <string>

namespace vanto::png {
namespace {

// For example 8192 x 8192, which takes 256 MiB at 4 bytes a pixel.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;

// Frees libpng's reading state however the decoding ends.
struct ImageReader {
  png_image image;
  ImageReader() {
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~ImageReader() { png_image_free(&image); }
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;
};

}  // namespace

Result<RgbaImage, MessageFailure> decode_png(std::span<const unsigned char> bytes) {
  ImageReader reader;
  png_image& image = reader.image;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    return Err(MessageFailure(image.message));
  // Widened to 64 bits before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass.
  if (std::uint64_t{image.width} * image.height > MAX_PIXELS)
    return Err(MessageFailure("image too large: " + std::to_string(image.width) + " x " +
                              std::to_string(image.height) + " pixels"));
  // Must be set before the buffer is sized, as PNG_IMAGE_SIZE computes from it.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0)
    return Err(MessageFailure(image.message));
  return decoded;
}

}  // namespace vanto::png
