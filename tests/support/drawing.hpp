// Small hand-made pictures for the display encoders' tests: a picture drawn
// call by call into its display list, as the graphics services draw; one of
// a single colour; and a patterned one that uses every colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/raster/display_list.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"

namespace testing_support {

// A picture drawn call by call into its display list (texts in the built-in
// bitmap font).
struct Drawing {
  std::unique_ptr<platform::Picture> picture = std::make_unique<platform::Picture>();
  Drawing& Bar(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    picture->list.AddBar(x1, y1, x2, y2, colour);
    return *this;
  }
  Drawing& Line(int x1, int y1, int x2, int y2, std::uint8_t colour, platform::LineRole role, bool thick = false) {
    picture->list.AddLine(x1, y1, x2, y2, colour, thick, role);
    return *this;
  }
  Drawing& Text(int x, int y, const std::string& text, std::uint8_t colour, int direction = 0) {
    platform::TextStyle style;
    style.direction = direction;
    picture->list.AddText(x, y, text, style, colour);
    return *this;
  }
  // The plot area in cyan inside its light red frame, 3 pixels thick.
  Drawing& Framed() {
    using platform::LineRole;
    Bar(80, 20, 635, 460, 3);
    picture->list.has_plot_area = true;
    picture->list.plot_area = platform::FrameRect{80, 20, 635, 460};
    Line(80, 20, 635, 20, 12, LineRole::Frame, true).Line(635, 20, 635, 460, 12, LineRole::Frame, true);
    return Line(635, 460, 80, 460, 12, LineRole::Frame, true).Line(80, 460, 80, 20, 12, LineRole::Frame, true);
  }
};

// A picture of one colour, one bar over the whole frame.
inline std::unique_ptr<platform::Picture> Filled(std::uint8_t colour) {
  Drawing drawing;
  drawing.Bar(0, 0, platform::FrameWidth - 1, platform::FrameHeight - 1, colour);
  return std::move(drawing.picture);
}

inline void FillRect(platform::Picture& picture, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  picture.list.AddBar(x0, y0, x1, y1, colour);
}

// Every colour, in runs and single pixels, so that neither the PNG nor the
// sixel stream can pass by luck.
inline platform::Image PatternedImage() {
  platform::Image image = platform::FrameImage();
  std::uint32_t seed = 12345;
  for (int y = 0; y < platform::FrameHeight; ++y) {
    for (int x = 0; x < platform::FrameWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const bool noisy = (y / 40 + x / 64) % 2 == 0;
      image.At(x, y) = static_cast<std::uint8_t>(noisy ? (seed >> 16) % 16 : (x / 40 + y / 30) % 16);
    }
  }
  return image;
}

// The same as a picture: one bar for every run of a colour along a row.
inline std::unique_ptr<platform::Picture> Patterned() {
  const platform::Image image = PatternedImage();
  Drawing drawing;
  for (int y = 0; y < platform::FrameHeight; ++y) {
    for (int x = 0; x < platform::FrameWidth;) {
      int end = x + 1;
      while (end < platform::FrameWidth && image.At(end, y) == image.At(x, y)) ++end;
      drawing.Bar(x, y, end - 1, y, image.At(x, y));
      x = end;
    }
  }
  return std::move(drawing.picture);
}

}  // namespace testing_support
