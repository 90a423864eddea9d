#pragma once

// Reading a screenshot of the installer window by the colours of Dear ImGui's dark style as
// they come out over the installer's clear colour: where the progress bar is, how much of it
// is filled, where text is.

#include <cstdint>
#include <optional>

#include "png/decode_png.hpp"

namespace vanto::window_testing {

// What a pixel shows, by its colour.
enum class Paint : std::uint8_t {
  Background,  // the panel's fill
  BarFrame,    // the progress bar's unfilled part
  BarFill,     // the progress bar's filled part
  BarSegment,  // the loading animation's segment
  Button,      // a button's face
  ScrollGrab,  // a scroll bar's handle
  Text,        // white, or nearly (the glyphs' edges blend)
  Other,
};

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Box&) const = default;
};

class Screen {
 public:
  explicit Screen(png::RgbaImage image) : image_(std::move(image)) {}

  int width() const { return static_cast<int>(image_.width); }
  int height() const { return static_cast<int>(image_.height); }
  Paint paint(int x, int y) const;
  // The smallest box around every pixel of `paint` inside `within`; nullopt when there is none.
  std::optional<Box> bounds(Paint paint, const Box& within) const;
  std::optional<Box> bounds(Paint paint) const { return bounds(paint, whole()); }
  // The progress bar: the box of its frame, fill and segment pixels.
  std::optional<Box> bar() const;
  // The filled share of `bar`: its fill pixels along the middle row, over its width.
  double filled_fraction(const Box& bar) const;
  // Whether every pixel in `box` is the same in `other`.
  bool same_in(const Screen& other, const Box& box) const;
  Box whole() const { return {0, 0, width(), height()}; }

 private:
  png::RgbaImage image_;
};

}  // namespace vanto::window_testing
