// Pictures of any size as plain data: palette indices row after row, (0, 0)
// at the top left. An Image owns its pixels; a Canvas is where the raster
// primitives draw and an ImageView is what the encoders read, either of an
// Image or of the 640 x 480 framebuffer. Rows follow each other without gaps.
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

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

struct Canvas {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::uint8_t& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

struct ImageView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  const std::uint8_t* Row(int y) const { return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
};

inline Canvas CanvasOf(Framebuffer& frame) { return {frame.pixels.data(), FrameWidth, FrameHeight}; }
inline Canvas CanvasOf(Image& image) { return {image.pixels.data(), image.width, image.height}; }
inline ImageView ViewOf(const Framebuffer& frame) { return {frame.pixels.data(), FrameWidth, FrameHeight}; }
inline ImageView ViewOf(const Image& image) { return {image.pixels.data(), image.width, image.height}; }

}  // namespace platform
