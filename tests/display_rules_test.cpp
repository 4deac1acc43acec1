// The encoders' rules of size and place (platform/encode/display_rules.cpp):
// the block of cells of the frame's shape, the sixel picture's size, and
// where a pixel image stands in the window.
#include <gtest/gtest.h>

#include <string>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "tests/support/drawing.hpp"

namespace {

using platform::WindowGeometry;
using testing_support::Drawing;

TEST(Kitty, CellsKeepTheAspect) {
  struct Case {
    WindowGeometry window;
    int columns, rows;
  };
  const Case cases[] = {
      {{80, 25, {}}, 67, 25},         // cells twice as high as wide: height decides
      {{80, 25, {10, 20}}, 67, 25},   // 10 x 20 pixel cells, the same
      {{80, 60, {}}, 80, 30},         // tall window: width decides
      {{100, 40, {10, 19}}, 100, 39},  // 1000 / (4 / 3) / 19 = 39.5 rows
      {{80, 24, {8, 20}}, 80, 24},    // 8 x 20 cells: exactly the frame
      {{1, 1, {}}, 1, 1},
      {{0, 0, {}}, 1, 1},             // nonsense still gives one cell
  };
  for (const Case& c : cases) {
    const platform::display_rules::CellBlock block = platform::display_rules::FitCells(c.window);
    EXPECT_EQ(block.columns, c.columns) << c.window.columns << "x" << c.window.rows;
    EXPECT_EQ(block.rows, c.rows) << c.window.columns << "x" << c.window.rows;
  }
}

TEST(Sixel, SizeFitsTheWindowLessOneRowAndNeverGrows) {
  struct Case {
    WindowGeometry window;
    int width, height;
  };
  const Case cases[] = {
      // The cell unknown: 8 x 16 cells assumed, the last row left free.
      {{80, 25, {}}, 512, 384},          // 640 x 384 pixels: height decides
      {{200, 60, {}}, 640, 480},         // room to spare: never enlarged
      {{50, 20, {}}, 400, 300},          // 400 x 304 pixels: width decides
      {{80, 25, {}, 480, 325}, 433, 325},  // within the largest picture the terminal takes
      {{1, 1, {}}, 1, 1},
  };
  for (const Case& c : cases) {
    const platform::PixelSize size = platform::display_rules::SixelSize(c.window);
    EXPECT_EQ(size.width, c.width) << c.window.columns << "x" << c.window.rows;
    EXPECT_EQ(size.height, c.height) << c.window.columns << "x" << c.window.rows;
  }
}

TEST(Display, PixelImagesStandInTheMiddleOfTheWindowAboveItsLastRow) {
  // What is left of the columns, and of the rows above the last one, split
  // in two (the odd cell to the right or below).
  Drawing drawing;
  drawing.Framed();
  WindowGeometry limited{266, 76, {6, 13}};
  limited.image_width_limit = 1000;
  limited.image_height_limit = 988;
  struct Case {
    const char* what;
    platform::GraphicsKind kind;
    WindowGeometry window;
    const char* move;
  };
  const Case cases[] = {
      // 66 x 23 cells of 6 x 13 (398 x 299 px) of 80 x 23: 14 columns over.
      {"xterm 80 x 24", platform::GraphicsKind::Sixel, {80, 24, {6, 13}}, "\x1b[1;8H"},
      // 217 x 75 of 266 x 75.
      {"kitty, large", platform::GraphicsKind::Kitty, {266, 76, {6, 13}}, "\x1b[1;25H"},
      // Within xterm's 1000 pixels: 166 x 57 cells of 266 x 75.
      {"xterm, large", platform::GraphicsKind::Sixel, limited, "\x1b[10;51H"},
      // A tall window: 80 x 30 cells of 80 x 59.
      {"kitty, tall", platform::GraphicsKind::Kitty, {80, 60, {}}, "\x1b[15;1H"},
      // Exactly the frame's shape: from the corner.
      {"kitty 80 x 25 of 8 x 20", platform::GraphicsKind::Kitty, {80, 25, {8, 20}}, "\x1b[H"},
  };
  for (const Case& c : cases) {
    const std::string stream = platform::EncodeGraph(c.kind, *drawing.picture, c.window);
    EXPECT_EQ(stream.substr(0, 2 + std::string(c.move).size()), std::string("\x1b" "7") + c.move) << c.what;
  }
}

}  // namespace
