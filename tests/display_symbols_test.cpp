// The coloured braille symbols as the terminal gets them
// (platform/encode/display_symbols.cpp): no control byte but escape, the
// block of cells in the middle of the window, and no more cells than the
// frame has dots.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/encode/display.hpp"
#include "tests/support/drawing.hpp"
#include "tests/support/symbol_screen.hpp"

namespace {

using platform::WindowGeometry;
using testing_support::Drawing;
using testing_support::FillRect;
using testing_support::Filled;
using testing_support::Patterned;
using testing_support::ReplaySymbols;
using testing_support::SymbolScreen;

TEST(Symbols, NoControlBytesButEscape) {
  auto frame = Patterned();
  const std::string stream = platform::EncodeSymbols(*frame, WindowGeometry{80, 25, {}});
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto byte = static_cast<unsigned char>(stream[i]);
    EXPECT_TRUE(byte == 0x1b || (byte >= 0x20 && byte != 0x7f)) << "byte " << static_cast<int>(byte) << " at " << i;
  }
}

TEST(Symbols, CellCountMatchesTheWindow) {
  struct Case {
    WindowGeometry window;
    int columns, rows;
  };
  // In the middle of the window: what is left over split in two, the odd
  // cell on the right or below.
  const Case cases[] = {
      {{80, 25, {}}, 67, 25},
      {{80, 60, {}}, 80, 30},
      {{200, 60, {}}, 160, 60},       // larger than the frame: dots smaller than pixels
      {{80, 24, {8, 20}}, 80, 24},
      {{20, 5, {}}, 13, 5},
  };
  auto frame = Filled(0);
  FillRect(*frame, 80, 20, 635, 460, 3);
  for (const Case& c : cases) {
    const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*frame, c.window));
    EXPECT_EQ(screen.cells.size(), static_cast<std::size_t>(c.columns * c.rows)) << c.window.columns;
    EXPECT_EQ(screen.max_row, c.rows);
    EXPECT_EQ(screen.origin_column, 1 + (c.window.columns - c.columns) / 2) << c.window.columns;
    EXPECT_EQ(screen.origin_row, 1 + (c.window.rows - c.rows) / 2) << c.window.columns;
    for (int r = 1; r <= c.rows; ++r) {
      EXPECT_EQ(screen.cells.count({r, 1}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns}), 1u);
      EXPECT_EQ(screen.cells.count({r, c.columns + 1}), 0u);
    }
  }
}

TEST(Symbols, NoMoreCellsThanTheFrameHasDots) {
  Drawing drawing;
  drawing.Framed();
  const SymbolScreen screen = ReplaySymbols(platform::EncodeSymbols(*drawing.picture, WindowGeometry{65535, 65535, {}}));
  EXPECT_EQ(screen.cells.size(), 320u * 120u);
  EXPECT_EQ(screen.max_row, 120);
}

}  // namespace
