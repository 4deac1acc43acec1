// The graph as DEC sixel graphics.
//
// Sequences written (ST is the string terminator ESC backslash):
//   ESC 7              save the cursor
//   CSI r ; c H        cursor to the top left cell of the image's block, in
//                      the middle of the window above its last row (CSI H
//                      at 1, 1)
//   ESC P 0;1;0 q      start sixel data; P2 = 1: bits that are 0 leave the
//                      pixel as it is
//   " 1;1;W;H          raster attributes: square pixels, W x H pixels
//   # c;2;R;G;B        define colour register c, components in percent
//   # c                paint with register c from here on
//   ? … ~              one column of six pixels (bit 0 on top), + 63
//   ! n x              the column x, n times
//   $                  back to the left edge of the band
//   -                  on to the next band of six rows
//   ST                 end of the sixel data
//   ESC 8              cursor back where it was
//
// Each band of six rows is painted one pass per colour present in it, the
// most common colour first. A pass may also set the bits of pixels that a
// later pass paints over, so the first pass is a single run across the band
// and the later ones have long runs too; only the pixels of earlier colours
// must stay clear. Every pixel of the picture is painted by some pass.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"

namespace platform {

namespace {

void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One pass: the columns as sixel characters, run-length coded, without the
// empty columns at its end.
void AppendPass(std::string& out, const std::uint8_t* bits, int width) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  int x = 0;
  while (x < end) {
    int next = x + 1;
    while (next < end && bits[next] == bits[x]) ++next;
    AppendRun(out, static_cast<char>(63 + bits[x]), next - x);
    x = next;
  }
}

// Word-wide helpers for the per-column bit masks.
void OrColumns(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    x |= y;
    std::memcpy(out + i, &x, 8);
  }
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(a[i] | b[i]);
}

int CountBits(const std::uint8_t* a, std::size_t n) {
  int count = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, a + i, 8);
    // Bits per byte, then the bytes summed (a portable popcount).
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    count += static_cast<int>((x * 0x0101010101010101u) >> 56);
  }
  for (; i < n; ++i) count += std::popcount(static_cast<unsigned>(a[i]));
  return count;
}

int Percent(std::uint8_t component) { return (component * 100 + 127) / 255; }

}  // namespace

std::string EncodeSixel(const Picture& source, const WindowGeometry& window) {
  const display_rules::ImageBlock block = display_rules::SixelBlock(window);
  const Image image = PictureAtSize(source, block.pixels.width, block.pixels.height);
  return SixelImage(image, source.palette, display_rules::CentredImage(window, block.cells));
}

std::string SixelImage(const Image& image, const Palette& palette, const CellOrigin& origin) {
  const PixelSize size{image.width, image.height};
  const std::uint8_t* picture = image.pixels.data();
  const auto width = static_cast<std::size_t>(size.width);

  std::string bands;
  bands.reserve(48 * 1024);
  std::array<bool, 16> used{};
  // masks[c][x]: the bits of the pixels of colour c in column x of the band.
  std::vector<std::uint8_t> masks(16 * width);
  // passes[k][x]: the bits of the pixels in column x painted by pass k or a
  // later one.
  std::vector<std::uint8_t> passes(16 * width);
  for (int top = 0; top < size.height; top += 6) {
    const int band_rows = std::min(6, size.height - top);
    const std::uint8_t* band = picture + static_cast<std::size_t>(top) * width;

    std::fill(masks.begin(), masks.end(), 0);
    for (int r = 0; r < band_rows; ++r) {
      const std::uint8_t* row = band + static_cast<std::size_t>(r) * width;
      const auto bit = static_cast<std::uint8_t>(1 << r);
      for (std::size_t x = 0; x < width; ++x) masks[(row[x] & 15u) * width + x] |= bit;
    }
    std::array<int, 16> counts{};
    std::array<int, 16> order{};  // colours present, most common first
    int colours = 0;
    for (unsigned c = 0; c < 16; ++c) {
      counts[c] = CountBits(&masks[c * width], width);
      if (counts[c] == 0) continue;
      used[c] = true;
      order[static_cast<std::size_t>(colours++)] = static_cast<int>(c);
    }
    std::stable_sort(order.begin(), order.begin() + colours, [&counts](int a, int b) {
      return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
    });
    for (int k = colours - 1; k >= 0; --k) {
      std::uint8_t* pass = &passes[static_cast<std::size_t>(k) * width];
      const std::uint8_t* mask = &masks[static_cast<std::size_t>(order[static_cast<std::size_t>(k)]) * width];
      if (k == colours - 1) {
        std::copy(mask, mask + width, pass);
      } else {
        OrColumns(pass, mask, pass + width, width);
      }
    }

    if (top > 0) bands += '-';
    for (int k = 0; k < colours; ++k) {
      if (k > 0) bands += '$';
      bands += '#';
      bands += std::to_string(order[static_cast<std::size_t>(k)]);
      AppendPass(bands, &passes[static_cast<std::size_t>(k) * width], size.width);
    }
  }

  std::string out = "\x1b" "7" + display_rules::CursorTo(origin) + "\x1bP0;1;0q\"1;1;" + std::to_string(size.width) + ";" + std::to_string(size.height);
  out.reserve(bands.size() + 512);
  for (std::size_t c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    const Rgb& rgb = palette[c];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(Percent(rgb.r)) + ";" + std::to_string(Percent(rgb.g)) + ";" +
           std::to_string(Percent(rgb.b));
  }
  out += bands;
  out += "\x1b\\\x1b" "8";
  return out;
}

}  // namespace platform
