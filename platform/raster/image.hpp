// Pictures of any size as plain data: palette indices (0 … 15) row after
// row, without gaps, (0, 0) at the top left, y growing downward. The one
// pixel type: the raster primitives draw on an Image, the encoders read one,
// and the 640 x 480 reference frame of the graph is one too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/framebuffer.hpp"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height indices

  Image() = default;
  Image(int w, int h, std::uint8_t colour = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour) {}
  std::uint8_t At(int x, int y) const { return pixels[Index(x, y)]; }
  std::uint8_t& At(int x, int y) { return pixels[Index(x, y)]; }
  const std::uint8_t* Row(int y) const { return pixels.data() + Index(0, y); }
  std::uint8_t* Row(int y) { return pixels.data() + Index(0, y); }
  bool operator==(const Image&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// A picture of the graph screen's size, every pixel in `colour`.
inline Image FrameImage(std::uint8_t colour = 0) { return Image(FrameWidth, FrameHeight, colour); }

}  // namespace platform
