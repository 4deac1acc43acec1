// The 640 x 480 graph screen as plain data: one palette index (0 … 15) per
// pixel, row after row; (0, 0) is the top left corner, y grows downward.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int FrameWidth = 640;
inline constexpr int FrameHeight = 480;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 16>;

// The standard 16-colour palette of colour text and graphics adapters.
inline constexpr Palette StandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

struct Framebuffer {
  std::array<std::uint8_t, static_cast<std::size_t>(FrameWidth) * FrameHeight> pixels{};

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)]; }
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x)]; }
};

}  // namespace platform
