/*
 * Sorts pixels by colour and measures the window from that: paint() maps one pixel to a Paint,
 * bounds() boxes the pixels of one Paint, and bar() and filled_fraction() build on those two.
 * same_in() compares raw bytes instead. The image is only read, so calls may come in any order,
 * but coordinates are not checked and must lie inside it.
 */
#include "window_testing/screen_analysis.hpp"

#include <algorithm>
#include <cstdlib>

namespace vanto::window_testing {
namespace {

struct Rgb {
  int red, green, blue;
};

// The dark style's colours blended over the window background (15, 15, 15).
constexpr Rgb BACKGROUND = {15, 15, 15};
constexpr Rgb BAR_FRAME = {29, 47, 73};      // FrameBg
constexpr Rgb BAR_FILL = {230, 179, 0};      // PlotHistogram
constexpr Rgb BAR_SEGMENT = {119, 106, 40};  // PlotHistogram at 45 % over FrameBg
constexpr Rgb BUTTON = {35, 69, 109};        // Button
constexpr Rgb SCROLL_GRAB = {79, 79, 79};    // ScrollbarGrab

// The tolerance holds for each channel alone. BAR_FRAME and BUTTON differ by 22 in green, so 10 on
// either side still keeps them apart.
bool near(const Rgb& a, const Rgb& b, int tolerance = 10) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

}  // namespace

Paint Screen::paint(int x, int y) const {
  const std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
  const Rgb colour = {p[0], p[1], p[2]};
  if (near(colour, BACKGROUND)) return Paint::Background;
  if (near(colour, BAR_FRAME)) return Paint::BarFrame;
  if (near(colour, BAR_FILL)) return Paint::BarFill;
  if (near(colour, BAR_SEGMENT)) return Paint::BarSegment;
  if (near(colour, BUTTON)) return Paint::Button;
  // Greys from 76 to 82 count as the handle; a wider tolerance would take in more of the glyphs'
  // blended edges.
  if (near(colour, SCROLL_GRAB, 3)) return Paint::ScrollGrab;
  const int low = std::min({colour.red, colour.green, colour.blue});
  const int high = std::max({colour.red, colour.green, colour.blue});
  if (low >= 90 && high - low <= 16) return Paint::Text;
  return Paint::Other;
}

std::optional<Box> Screen::bounds(Paint wanted, const Box& within) const {
  std::optional<Box> box;
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right; ++x) {
      if (paint(x, y) != wanted) continue;
      // The right and bottom edges are exclusive, so a lone pixel at (3, 4) gives {3, 4, 4, 5}.
      if (!box) box = Box{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

std::optional<Box> Screen::bar() const {
  std::optional<Box> box;
  for (const Paint part : {Paint::BarFrame, Paint::BarFill, Paint::BarSegment}) {
    const std::optional<Box> found = bounds(part);
    if (!found) continue;
    if (!box) box = found;
    box->left = std::min(box->left, found->left);
    box->top = std::min(box->top, found->top);
    box->right = std::max(box->right, found->right);
    box->bottom = std::max(box->bottom, found->bottom);
  }
  return box;
}

double Screen::filled_fraction(const Box& bar) const {
  const int middle = (bar.top + bar.bottom) / 2;
  int filled = 0;
  // With 50 fill pixels in 200 columns the share is 0.25. It is exactly 1.0 only when each column
  // is filled, which screen_kind() relies on; `bar` must not be empty, as its width is the
  // divisor.
  for (int x = bar.left; x < bar.right; ++x) filled += paint(x, middle) == Paint::BarFill;
  return static_cast<double>(filled) / bar.width();
}

bool Screen::same_in(const Screen& other, const Box& box) const {
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      // The offset comes from this image's width and serves both images, so their widths must
      // match.
      const std::size_t at = (static_cast<std::size_t>(y) * image_.width + x) * 4;
      if (!std::equal(&image_.rgba[at], &image_.rgba[at] + 4, &other.image_.rgba[at])) return false;
    }
  }
  return true;
}

}  // namespace vanto::window_testing
