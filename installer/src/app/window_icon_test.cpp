/*
 * Checks the embedded icon as bytes against the asset file, as a PNG chunk layout and as decoded
 * pixels, then that damaged copies end the process. chunks_of walks the file without the decoder,
 * so the layout test does not depend on it.
 */
#include "app/window_icon.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/embedded_icon.hpp"

namespace installer {
namespace {

struct Chunk {
  std::string type;
  std::vector<unsigned char> data;
};

std::uint32_t big_endian(const unsigned char* bytes) {
  // Widened before shifting: a byte of 128 or more shifted by 24 would not fit a signed int.
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The chunks of a PNG file, after its signature; empty when the layout is broken.
std::vector<Chunk> chunks_of(std::span<const unsigned char> png) {
  static const unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, png.begin())) return {};
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at < png.size();) {
    // Even an empty chunk takes 12 bytes: length, type and checksum, 4 each.
    if (png.size() - at < 12) return {};
    const std::uint32_t length = big_endian(&png[at]);
    // The check above keeps this subtraction from wrapping, however large `length` claims to be.
    if (png.size() - at - 12 < length) return {};
    chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                      {png.begin() + at + 8, png.begin() + at + 8 + length}});
    // Steps over the checksum without verifying it. The 13 bytes of IHDR data take `at` from 8 to
    // 33.
    at += 12 + length;
  }
  return chunks;
}

TEST(WindowIcon, TheEmbeddedFileIsTheAssetInItsLayout) {
  std::ifstream in(ICON_FILE, std::ios::binary);
  const std::vector<unsigned char> asset((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  const std::span<const unsigned char> embedded = embedded_icon_png();
  // The four-iterator form also compares lengths, so a truncated asset does not pass as a prefix.
  ASSERT_TRUE(std::equal(embedded.begin(), embedded.end(), asset.begin(), asset.end()));

  // IHDR, one IDAT, IEND and nothing else: 128 x 128, depth 8, RGBA, no interlace.
  const std::vector<Chunk> chunks = chunks_of(embedded);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  // Width and height as big-endian 32-bit numbers, depth 8, colour type 6 (RGBA), then
  // compression, filter and interlace, all 0.
  const std::vector<unsigned char> header = {0, 0, 0, 128, 0, 0, 0, 128, 8, 6, 0, 0, 0};
  EXPECT_EQ(chunks[0].data, header);
  EXPECT_TRUE(chunks[2].data.empty());
}

TEST(WindowIcon, DecodesTo128By128Rgba) {
  const vanto::shell::IconData icon = load_window_icon(embedded_icon_png());
  EXPECT_EQ(icon.width, 128u);
  EXPECT_EQ(icon.height, 128u);
  EXPECT_EQ(icon.rgba.size(), 65'536u);
  // Transparent corners around an opaque middle.
  EXPECT_EQ(icon.rgba[3], 0);
  // Alpha of row 64, column 64: pixel 8256, so byte 8256 * 4 + 3 = 33027.
  EXPECT_EQ(icon.rgba[(64 * 128 + 64) * 4 + 3], 255);
}

TEST(WindowIconDeathTest, ADamagedIconIsFatalWith101) {
  std::vector<unsigned char> damaged(embedded_icon_png().begin(), embedded_icon_png().end());
  damaged[1] = 'X';  // the signature
  EXPECT_EXIT(load_window_icon(damaged), testing::ExitedWithCode(101),
              "^fatal error: Failed to load icon: .+\n$");
  damaged.resize(100);  // cut inside the image data
  // Restores the signature so that the cut alone causes the failure.
  damaged[1] = 'P';
  EXPECT_EXIT(load_window_icon(damaged), testing::ExitedWithCode(101),
              "^fatal error: Failed to load icon: .+\n$");
}

}  // namespace
}  // namespace installer
