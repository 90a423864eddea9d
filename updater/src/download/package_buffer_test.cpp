#include "download/package_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <string>

namespace vanto_updater {
namespace {

// Fills a buffer the way the download does, in pieces of `piece` bytes, checking after each
// growth that a piece fits and that no more was reserved than received plus a margin.
PackageBuffer fill_as_download(std::size_t body, std::size_t piece,
                               std::optional<std::uint64_t> announced) {
  PackageBuffer buffer;
  for (std::size_t written = 0;;) {
    EXPECT_TRUE(buffer.make_room(announced));
    EXPECT_GE(buffer.free_space().size(), PackageBuffer::MIN_FREE);
    EXPECT_LE(buffer.capacity(), 2 * buffer.size() + PackageBuffer::MIN_STEP);
    if (written == body) return buffer;
    std::size_t n = std::min(piece, body - written);
    std::span<char> room = buffer.free_space();
    for (std::size_t i = 0; i < n; ++i) room[i] = static_cast<char>((written + i) * 7 % 251);
    buffer.commit(n);
    written += n;
  }
}

TEST(PackageBuffer, GrowsInBoundedStepsCappedByTheAnnouncedLength) {
  constexpr std::uint64_t FALSE_HUGE = std::numeric_limits<std::uint64_t>::max();
  // Grown in steps shaped to whole huge pages.
  constexpr std::size_t LARGE = 17 * 1024 * 1024 + 123;
  struct Case {
    std::size_t body;
    std::optional<std::uint64_t> announced;
    std::size_t max_capacity;
  };
  const Case cases[] = {
      {300'000, std::nullopt, 2 * 300'000 + PackageBuffer::MIN_STEP},
      {300'000, 300'000, 300'000 + PackageBuffer::MIN_FREE},
      {100, 100, 100 + PackageBuffer::MIN_FREE},
      {0, 0, PackageBuffer::MIN_FREE},
      {LARGE, LARGE, LARGE + PackageBuffer::MIN_FREE},
      // Never reserved outright: the buffer grows as for no announcement.
      {1000, FALSE_HUGE, PackageBuffer::MIN_STEP},
      {300'000, FALSE_HUGE, 2 * 300'000 + PackageBuffer::MIN_STEP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.body) + " bytes announced as " +
                 (c.announced ? std::to_string(*c.announced) : "nothing"));
    PackageBuffer buffer = fill_as_download(c.body, PackageBuffer::MIN_FREE, c.announced);
    EXPECT_EQ(buffer.size(), c.body);
    EXPECT_LE(buffer.capacity(), c.max_capacity);
    std::string expected(c.body, '\0');
    for (std::size_t i = 0; i < c.body; ++i) expected[i] = static_cast<char>(i * 7 % 251);
    EXPECT_TRUE(buffer.view() == expected) << "the bytes moved when the buffer grew";
  }
}

TEST(PackageBuffer, MovingHandsOverTheBytes) {
  PackageBuffer filled = fill_as_download(50'000, 1000, std::nullopt);
  PackageBuffer moved = std::move(filled);
  EXPECT_EQ(moved.size(), 50'000u);
  EXPECT_EQ(filled.size(), 0u);  // a moved-from buffer is empty
  EXPECT_EQ(filled.capacity(), 0u);
  PackageBuffer assigned = fill_as_download(10, 10, 10);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.view(), fill_as_download(50'000, 1000, std::nullopt).view());

  // Also a large block, grown in steps shaped to whole huge pages.
  constexpr std::size_t LARGE = 8 * 1024 * 1024;
  PackageBuffer large = fill_as_download(LARGE, PackageBuffer::MIN_FREE, 4 * LARGE);
  PackageBuffer moved_large = std::move(large);
  assigned = std::move(moved_large);
  EXPECT_EQ(assigned.view(), fill_as_download(LARGE, PackageBuffer::MIN_FREE, std::nullopt).view());
}

}  // namespace
}  // namespace vanto_updater
