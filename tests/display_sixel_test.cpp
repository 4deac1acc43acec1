// The sixel encoder (platform/encode/display_sixel.cpp), read back by a
// small decoder of the subset it writes: pixels and colours at full size,
// only the colours used, whole cells within what the terminal takes, and
// thin lines that survive shrinking.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/image.hpp"
#include "tests/support/block_case.hpp"
#include "tests/support/drawing.hpp"

namespace {

using platform::FrameHeight;
using platform::FrameWidth;
using platform::Image;
using platform::LineRole;
using platform::WindowGeometry;
using testing_support::BlockCase;
using testing_support::Drawing;
using testing_support::FillRect;
using testing_support::Filled;
using testing_support::PatternedImage;
using testing_support::Patterned;

struct SixelPicture {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // register painted last, -1 where none
  std::map<int, std::array<int, 3>> registers;
  bool painted_outside = false;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A reference reader for the subset of sixel the encoder writes.
SixelPicture DecodeSixel(const std::string& stream) {
  SixelPicture picture;
  std::size_t at = stream.find("\x1bP");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no DCS";
    return picture;
  }
  at = stream.find('q', at);
  const std::size_t end = stream.find("\x1b\\", at);
  if (at == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no sixel body";
    return picture;
  }
  ++at;
  auto number = [&]() {
    int value = 0;
    bool any = false;
    while (at < end && stream[at] >= '0' && stream[at] <= '9') {
      value = value * 10 + (stream[at++] - '0');
      any = true;
    }
    EXPECT_TRUE(any) << "number expected at " << at;
    return value;
  };
  auto expect = [&](char c) {
    EXPECT_EQ(stream[at], c) << "at " << at;
    ++at;
  };
  int x = 0;
  int y = 0;
  int colour = 0;
  auto paint = [&](int bits, int count) {
    for (int n = 0; n < count; ++n, ++x) {
      for (int r = 0; r < 6; ++r) {
        if ((bits >> r & 1) == 0) continue;
        if (x >= picture.width || y + r >= picture.height) {
          picture.painted_outside = true;
          continue;
        }
        picture.pixels[static_cast<std::size_t>((y + r) * picture.width + x)] = colour;
      }
    }
  };
  while (at < end) {
    const char c = stream[at++];
    if (c == '"') {
      EXPECT_EQ(number(), 1);
      expect(';');
      EXPECT_EQ(number(), 1);
      expect(';');
      picture.width = number();
      expect(';');
      picture.height = number();
      picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), -1);
    } else if (c == '#') {
      colour = number();
      if (at < end && stream[at] == ';') {
        ++at;
        EXPECT_EQ(number(), 2);
        std::array<int, 3> rgb{};
        for (int& component : rgb) {
          expect(';');
          component = number();
        }
        picture.registers[colour] = rgb;
      }
    } else if (c == '!') {
      const int count = number();
      const char sixel = stream[at++];
      EXPECT_TRUE(sixel >= '?' && sixel <= '~');
      paint(sixel - '?', count);
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      y += 6;
    } else if (c >= '?' && c <= '~') {
      paint(c - '?', 1);
    } else {
      ADD_FAILURE() << "unexpected byte " << static_cast<int>(c) << " at " << at - 1;
      return picture;
    }
  }
  return picture;
}

TEST(Sixel, FullSizeDecodesToTheSamePixelsAndColours) {
  auto frame = Patterned();
  const Image image = PatternedImage();
  // 8 x 20 cells: 80 x 24 of them above the last row are exactly 640 x 480.
  const std::string stream = platform::EncodeSixel(*frame, WindowGeometry{80, 25, {8, 20}});
  EXPECT_EQ(stream.substr(0, 5), "\x1b" "7\x1b[H");
  EXPECT_EQ(stream.substr(stream.size() - 4), "\x1b\\\x1b" "8");
  const SixelPicture picture = DecodeSixel(stream);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_FALSE(picture.painted_outside);
  int wrong = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) wrong += picture.At(x, y) != image.At(x, y);
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(picture.registers.size(), 16u);
  for (const auto& [index, rgb] : picture.registers) {
    const platform::Rgb& want = frame->palette[static_cast<std::size_t>(index)];
    EXPECT_NEAR(rgb[0] * 255 / 100.0, want.r, 2.6) << index;
    EXPECT_NEAR(rgb[1] * 255 / 100.0, want.g, 2.6) << index;
    EXPECT_NEAR(rgb[2] * 255 / 100.0, want.b, 2.6) << index;
  }
}

TEST(Sixel, OnlyTheColoursUsedAreDefined) {
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*frame, WindowGeometry{80, 25, {8, 20}}));
  ASSERT_EQ(picture.registers.size(), 2u);
  EXPECT_EQ(picture.registers.count(0), 1u);
  EXPECT_EQ(picture.registers.count(3), 1u);
}

TEST(Sixel, ImageCoversWholeCellsWithinWhatTheTerminalTakes) {
  Drawing drawing;
  drawing.Framed();
  WindowGeometry limited{266, 76, {6, 13}};
  limited.image_width_limit = 1000;  // xterm's largest sixel image
  limited.image_height_limit = 988;
  const BlockCase cases[] = {
      {"xterm 80 x 24", {80, 24, {6, 13}}, 66, 23, 396, 299},
      // At most 166 columns of 6 pixels: 57.5 rows of 13.
      {"a large xterm", limited, 166, 57, 996, 741},
      {"pixel size unknown", {80, 25, {}}, 64, 24, 512, 384},  // 8 x 16 cells assumed
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*drawing.picture, c.window));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_FALSE(picture.painted_outside);
    int unpainted = 0;
    for (const int pixel : picture.pixels) unpainted += pixel < 0;
    EXPECT_EQ(unpainted, 0);
    const platform::display_rules::ImageBlock block = platform::display_rules::SixelBlock(c.window);
    EXPECT_EQ(block.cells.columns, c.columns);
    EXPECT_EQ(block.cells.rows, c.rows);
  }
}

TEST(Sixel, ThinLinesSurviveShrinking) {
  Drawing drawing;
  drawing.Framed();
  drawing.Line(333, 20, 333, 460, 12, LineRole::Grid);   // a grid line, one pixel wide
  drawing.Line(80, 101, 635, 101, 14, LineRole::Curve);  // a curve, one pixel high, drawn over it
  // 10 x 20 cells: 50 x 19 of them above the last row (500 x 380 pixels),
  // the graph drawn again at 500 x 375 from their top left corner.
  const SixelPicture picture = DecodeSixel(platform::EncodeSixel(*drawing.picture, WindowGeometry{50, 20, {10, 20}}));
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 380);  // not a whole number of bands
  EXPECT_FALSE(picture.painted_outside);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ASSERT_GE(picture.At(x, y), 0) << x << "," << y;
  // Somewhere inside the plot area a whole column of grid and a whole row of
  // curve, crossing: the curve on top.
  int grid_column = -1, curve_row = -1;
  for (int x = 1; x + 1 < picture.width && grid_column < 0; ++x) {
    if (picture.At(x, 200) == 12 && picture.At(x - 1, 200) == 3 && picture.At(x + 1, 200) == 3) grid_column = x;
  }
  for (int y = 0; y < picture.height && curve_row < 0; ++y) {
    if (picture.At(250, y) == 14) curve_row = y;
  }
  ASSERT_GE(grid_column, 0);
  ASSERT_GE(curve_row, 0);
  // The margins keep their 20 pixels above and below the plot area, which
  // takes rows 20 to about 355: the grid line runs down all of it.
  for (int y = 30; y < 345; ++y) {
    if (y != curve_row) {
      EXPECT_EQ(picture.At(grid_column, y), 12) << y;
    }
  }
  EXPECT_EQ(picture.At(grid_column, curve_row), 14);  // the curve crosses over the grid
  for (int x = 100; x < 450; ++x) EXPECT_EQ(picture.At(x, curve_row), 14) << x;
  EXPECT_EQ(picture.At(10, 10), 0);
  for (int y = 375; y < 380; ++y) EXPECT_EQ(picture.At(250, y), 0) << "black up to the cells' edge";
}

}  // namespace
