// What the terminal's replies to the graphics queries tell
// (platform/terminal/terminal_replies.cpp): the display kind, the cell size,
// and the window's pixel size that follows, which no picture the display
// rules place in it may outgrow.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/terminal/terminal_replies.hpp"

namespace {

using platform::CellPixels;
using platform::KeyDecoder;
using platform::WindowGeometry;

platform::TerminalReplies Replies(const std::string& bytes,
                                  platform::Multiplexer multiplexer = platform::Multiplexer::None) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  platform::TerminalReplies replies = platform::ExpectedReplies(multiplexer);
  while (auto reply = decoder.NextSequence()) platform::NoteReply(replies, *reply);
  return replies;
}

TEST(TerminalReplies, ChooseTheDisplay) {
  using platform::GraphicsKind;
  struct ReplyCase {
    const char* name;
    std::string bytes;
    GraphicsKind kind;
    bool complete;
  };
  const ReplyCase cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", GraphicsKind::Kitty, true},
      {"kitty and sixel", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c", GraphicsKind::Kitty, true},
      {"kitty says no", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;22c", GraphicsKind::Symbols, true},
      {"another image's OK", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", GraphicsKind::Symbols, true},
      {"xterm as a VT340", "\x1b[?1;0;256S\x1b[?2;0;1000;675S\x1b[?63;1;2;4;6;9;15;16;22;28c",
       GraphicsKind::Sixel, true},
      {"tmux", "\x1b[?1;2c", GraphicsKind::Symbols, true},
      {"4 as the class is no sixel", "\x1b[?4c", GraphicsKind::Symbols, true},
      {"no DA1 yet", "\x1b[4;480;640t", GraphicsKind::Symbols, false},
      {"nothing at all", "", GraphicsKind::Symbols, false},
      {"keys are not replies", "\x1b[A\x1bOP\x1b[4~", GraphicsKind::Symbols, false},
  };
  for (const ReplyCase& c : cases) {
    const platform::TerminalReplies replies = Replies(c.bytes);
    EXPECT_EQ(platform::ChooseGraphics(replies), c.kind) << c.name;
    EXPECT_EQ(replies.complete, c.complete) << c.name;
  }
}

TEST(TerminalReplies, PixelSizes) {
  const platform::TerminalReplies replies = Replies("\x1b[4;600;1040t\x1b[6;24;13t\x1b[8;25;80t\x1b[?62c");
  EXPECT_EQ(replies.text_height, 600);
  EXPECT_EQ(replies.text_width, 1040);
  EXPECT_EQ(replies.cell_height, 24);
  EXPECT_EQ(replies.cell_width, 13);
  const platform::TerminalReplies huge = Replies("\x1b[6;99999999999999999999;7t");
  EXPECT_LE(huge.cell_height, 1000000);  // no overflow, whatever the digits
}

TEST(TerminalReplies, TheQueriesEndWithDa1) {
  using platform::Multiplexer;
  const std::string kitty = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  const std::string sizes = "\x1b[?1;1;0S\x1b[?2;1;0S\x1b[14t\x1b[16t";
  const std::string colour = "\x1b]4;0;?\x1b\\\x1b]11;?\x1b\\";
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::None), kitty + sizes + colour + "\x1b[c");
  // tmux: the kitty query, the colour and a DA1 of their own in its
  // passthrough, every ESC doubled (the terminal outside answers that DA1
  // after the others; tmux answers the bare one itself); screen: no kitty
  // query at all. No bare APC reaches either.
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::Tmux),
            "\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\\x1b\x1b]4;0;?\x1b\x1b\\\x1b\x1b]11;?\x1b\x1b\\"
            "\x1b\x1b[c\x1b\\" +
                sizes + "\x1b[c");
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::Screen), sizes + colour + "\x1b[c");
}

TEST(TerminalReplies, InsideTmuxEveryReplyIsInWithTheOuterTerminalsDa1) {
  using platform::GraphicsKind;
  using platform::Multiplexer;
  struct Case {
    const char* name;
    std::string bytes;
    GraphicsKind kind;
    bool complete;
  };
  const Case cases[] = {
      // tmux answers its DA1 at once; kitty outside answers later, through
      // the passthrough, its OK before its DA1.
      {"tmux's DA1 alone", "\x1b[?1;2c", GraphicsKind::Symbols, false},
      {"kitty outside", "\x1b[?1;2c\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", GraphicsKind::Kitty, true},
      {"no passthrough: tmux's DA1 only", "\x1b[?1;2c", GraphicsKind::Symbols, false},
      // Sixel by tmux's own DA1: the terminal outside may show sixel, tmux
      // does not pass it on.
      {"sixel outside", "\x1b[?1;2c\x1b[?63;4c", GraphicsKind::Symbols, true},
      {"tmux built with sixel", "\x1b[?62;4c\x1b[?62;22c", GraphicsKind::Sixel, true},
  };
  for (const Case& c : cases) {
    const platform::TerminalReplies replies = Replies(c.bytes, Multiplexer::Tmux);
    EXPECT_EQ(platform::ChooseGraphics(replies), c.kind) << c.name;
    EXPECT_EQ(replies.complete, c.complete) << c.name;
  }
  EXPECT_EQ(platform::ExpectedReplies(Multiplexer::None).da1_expected, 1);
  EXPECT_EQ(platform::ExpectedReplies(Multiplexer::Screen).da1_expected, 1);
}

TEST(TerminalReplies, AGraphWaitsLongOnlyForATerminalThatIsAnswering) {
  struct Case {
    const char* name;
    std::string bytes;
    bool long_wait;
  };
  const Case cases[] = {
      {"nothing yet", "", false},
      {"keys are no answer", "\x1b[A\x1bOP12", false},
      {"the colour registers", "\x1b[?1;0;256S", true},
      {"the kitty query refused", "\x1b_Gi=31;ENOENT:x\x1b\\", true},
      {"the cell", "\x1b[6;13;6t", true},
      {"the colour 0", "\x1b]4;0;rgb:0/0/0\x07", true},
  };
  for (const Case& c : cases) {
    const int wait = platform::ReplyWaitMs(Replies(c.bytes));
    if (c.long_wait) {
      EXPECT_EQ(wait, 500) << c.name;
    } else {
      EXPECT_LT(wait, 100) << c.name;  // not felt
    }
  }
}

TEST(TerminalReplies, TheTerminalsBlackBecomesThePicturesBlack) {
  struct Case {
    const char* name;
    std::string bytes;
    platform::Rgb black;
    bool default_background;  // the window round the picture cleared to it
  };
  const std::string konsole_background = "\x1b]11;rgb:2323/2626/2727\x1b\\";
  const Case cases[] = {
      // 16 bits a component: 0x2323 = 35 of 255.
      {"colour 0, four digits", "\x1b]4;0;rgb:2323/2626/2727\x1b\\", {35, 38, 39}, false},
      {"ended by BEL", "\x1b]4;0;rgb:0000/0000/0000\x07", {0, 0, 0}, false},
      {"two digits", "\x1b]4;0;rgb:23/26/ff\x1b\\", {35, 38, 255}, false},
      {"one digit: f is full", "\x1b]4;0;rgb:f/0/8\x1b\\", {255, 0, 136}, false},
      // Konsole with its own scheme: colour 0 said to be pure black, drawn as
      // its background.
      {"Konsole", "\x1b]4;0;rgb:0000/0000/0000\x07" + konsole_background, {35, 38, 39}, true},
      {"a dark background alone", konsole_background, {35, 38, 39}, true},
      // xterm's white background is no black: colour 0 stands.
      {"a light background", "\x1b]4;0;rgb:0000/0000/0000\x07\x1b]11;rgb:ffff/ffff/ffff\x1b\\", {0, 0, 0}, false},
      {"another colour", "\x1b]4;1;rgb:2323/2626/2727\x1b\\", {0, 0, 0}, false},
      {"not hex", "\x1b]4;0;rgb:23g3/2626/2727\x1b\\", {0, 0, 0}, false},
      {"a component short", "\x1b]4;0;rgb:2323/2626\x1b\\", {0, 0, 0}, false},
      {"no answer: pure black", "\x1b[?62c", {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const platform::TerminalReplies replies = Replies(c.bytes);
    const platform::GraphBlack black = platform::TheTerminalsBlack(replies);
    EXPECT_EQ(black.colour, c.black) << c.name;
    EXPECT_EQ(black.default_background, c.default_background) << c.name;
    const platform::Picture picture;
    const platform::Picture shown = platform::InTheTerminalsBlack(picture, replies);
    EXPECT_EQ(shown.palette[0], c.black) << c.name;             // black
    EXPECT_EQ(shown.palette[1], picture.palette[1]) << c.name;  // blue stays
    EXPECT_EQ(shown.palette[8], picture.palette[8]) << c.name;  // dark grey is no black
  }
}

TEST(TerminalReplies, TheLargestSixelPictureAsTheTerminalSaidIt) {
  struct Case {
    const char* name;
    std::string bytes;
    platform::ImageLimit limit;
  };
  const Case cases[] = {
      // xterm says its window's size while that is smaller than 1000 x 1000,
      // and 1000 x 1000 once the window is larger (it is asked again after
      // every resize): either holds as it is.
      {"the window's own size", "\x1b[?2;0;480;325S", {480, 325}},
      {"xterm's largest", "\x1b[?2;0;1000;1000S", {1000, 1000}},
      {"the last answer", "\x1b[?2;0;480;325S\x1b[?2;0;1000;1000S", {1000, 1000}},
      {"an error status", "\x1b[?2;3;0S", {0, 0}},  // mlterm
      {"one side not said", "\x1b[?2;0;0;500S", {0, 500}},
      // A quarter of the frame each way is the smallest believed: a smaller
      // side holds no legible graph, and the answer is taken as none.
      {"a quarter of the frame", "\x1b[?2;0;160;120S", {160, 120}},
      {"1 pixel high", "\x1b[?2;0;65535;1S", {0, 0}},
      {"narrower than a quarter of the frame", "\x1b[?2;0;159;1000S", {0, 0}},
      {"lower than a quarter of the frame", "\x1b[?2;0;1000;119S", {0, 0}},
      {"a believed answer after one that is not", "\x1b[?2;0;65535;1S\x1b[?2;0;480;325S", {480, 325}},
      {"the colour registers are no size", "\x1b[?1;0;1024S", {0, 0}},
      {"no answer", "\x1b[?62;4c", {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ImageLimitFromReplies(Replies(c.bytes)), c.limit) << c.name;
  }
  EXPECT_EQ(platform::ImageLimitQuery(), "\x1b[?2;1;0S");
}

TEST(TerminalReplies, TheCellSettledOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    int columns, rows, x_pixels, y_pixels;  // the window, and the kernel's pixel size of it
    CellPixels cell;
  };
  const Case cases[] = {
      {"the cell said", "\x1b[6;19;9t", 80, 25, 1000, 1000, {9, 19}},
      {"the text area said", "\x1b[4;475;720t", 80, 25, 0, 0, {9, 19}},
      {"a cell out of bounds: the kernel's size", "\x1b[6;300;9t", 80, 25, 720, 475, {9, 19}},
      // xterm answers neither; the kernel counts its 2-pixel border, and
      // after a resize spare pixels that make no whole row. The smallest
      // cell the size can hold: ceil((484 - 3) / 81) = 6, ceil((329 - 3) /
      // 26) = 13; ceil((322 - 3) / 54) = 6, ceil((210 - 3) / 16) = 13.
      {"xterm 80 x 25", "", 80, 25, 484, 329, {6, 13}},
      {"xterm 53 x 15, 11 spare pixels", "", 53, 15, 322, 210, {6, 13}},
      {"xterm maximised", "", 316, 80, 1900, 1050, {6, 13}},
      {"a window of exact cells", "", 80, 25, 800, 500, {10, 20}},
      // ceil((65535 - 3) / 81) = 810 pixels across, no row at all in 1
      // pixel: no cell.
      {"an implausible size", "", 80, 25, 65535, 1, {}},
      {"fewer pixels than cells", "", 80, 25, 40, 500, {}},
      {"nothing known", "", 80, 25, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const platform::TerminalReplies replies = Replies(c.bytes);
    const CellPixels from_replies = platform::CellSizeFromReplies(replies, c.columns, c.rows);
    const WindowGeometry window = platform::WindowFor(c.columns, c.rows, from_replies, c.x_pixels, c.y_pixels);
    EXPECT_EQ(window.cell, c.cell) << c.name;
    EXPECT_EQ(window.columns, c.columns) << c.name;
    EXPECT_EQ(window.rows, c.rows) << c.name;
  }
}

// Each way the terminal may tell its cell, for cells of a few sizes: a cell
// narrower than 4 pixels or lower than 6 is not believed, whichever way it
// came, and the graph is shown as for a cell not told: kitty sends the frame
// for the terminal to scale over a block of cells of the assumed shape,
// sixel sends the frame shrunk to the window in assumed cells. A believed
// cell makes a picture of exactly its block's pixels.
TEST(TerminalReplies, ACellTooSmallIsNeverBelieved) {
  enum class Source { Said, TextArea, Kernel };
  struct Size {
    CellPixels cell;
    bool believed;
  };
  const Size sizes[] = {
      {{1, 1}, false},  {{3, 6}, false},  {{4, 5}, false},   {{3, 16}, false},  {{8, 5}, false},
      {{4, 6}, true},   {{6, 13}, true},  {{8, 16}, true},   {{10, 20}, true},
  };
  constexpr int columns = 80, rows = 25;
  for (const Source source : {Source::Said, Source::TextArea, Source::Kernel}) {
    for (const Size& size : sizes) {
      const int w = size.cell.width, h = size.cell.height;
      std::string bytes;
      int x_pixels = 0, y_pixels = 0;
      switch (source) {
        case Source::Said: bytes = "\x1b[6;" + std::to_string(h) + ";" + std::to_string(w) + "t"; break;
        case Source::TextArea:
          bytes = "\x1b[4;" + std::to_string(h * rows) + ";" + std::to_string(w * columns) + "t";
          break;
        case Source::Kernel: x_pixels = w * columns, y_pixels = h * rows; break;
      }
      const std::string name = std::string(source == Source::Said       ? "the cell said "
                                           : source == Source::TextArea ? "the text area said "
                                                                        : "the kernel's size ") +
                               std::to_string(w) + " x " + std::to_string(h);
      const CellPixels from_replies = platform::CellSizeFromReplies(Replies(bytes + "\x1b[?62;4c"), columns, rows);
      const WindowGeometry window = platform::WindowFor(columns, rows, from_replies, x_pixels, y_pixels);
      EXPECT_EQ(window.cell, size.believed ? size.cell : CellPixels{}) << name;
      const auto kitty = platform::display_rules::KittyBlock(window);
      const auto sixel = platform::display_rules::SixelBlock(window);
      EXPECT_EQ(kitty.whole_cells, size.believed) << name;
      if (size.believed) {
        EXPECT_EQ(kitty.pixels.width, kitty.cells.columns * w) << name;
        EXPECT_EQ(kitty.pixels.height, kitty.cells.rows * h) << name;
        EXPECT_EQ(sixel.pixels.width, sixel.cells.columns * w) << name;
        EXPECT_EQ(sixel.pixels.height, sixel.cells.rows * h) << name;
      } else {
        // 24 rows of 8 x 16 above the last: 64 x 24 cells, 512 x 384 pixels.
        EXPECT_EQ(kitty.cells.columns, 64) << name;
        EXPECT_EQ(kitty.cells.rows, 24) << name;
        EXPECT_EQ(sixel.pixels.width, 512) << name;
        EXPECT_EQ(sixel.pixels.height, 384) << name;
      }
    }
  }
}

// A terminal that tells its window's size in cells for every size in pixels
// (80 x 25 cells in 80 x 25 pixels, cells of 1 x 1, the largest picture
// 65535 x 1): nothing of it is believed, and the graph is as large as for
// a terminal that told nothing.
TEST(TerminalReplies, ATerminalOfOnePixelCellsGetsTheGraphOfTheAssumedCell) {
  const platform::TerminalReplies replies =
      Replies("\x1b[4;25;80t\x1b[6;1;1t\x1b[?1;0;256S\x1b[?2;0;65535;1S\x1b[?62;4c");
  const WindowGeometry window =
      platform::WindowFor(80, 25, platform::CellSizeFromReplies(replies, 80, 25), 80, 25,
                          platform::ImageLimitFromReplies(replies));
  EXPECT_EQ(window, WindowGeometry{});
  const auto sixel = platform::display_rules::SixelBlock(window);
  EXPECT_EQ(sixel.pixels.width, 512);
  EXPECT_EQ(sixel.pixels.height, 384);
  const auto kitty = platform::display_rules::KittyBlock(window);
  EXPECT_FALSE(kitty.whole_cells);
  EXPECT_EQ(kitty.cells.columns, 64);
  EXPECT_EQ(kitty.cells.rows, 24);
}

}  // namespace

namespace {

// Every window the kernel may describe, for cells of a few sizes: its text
// area, a border of 0 or 2 pixels on each side, and 0 up to a cell less one
// of spare pixels right and below. However the cell comes out, the sixel
// picture never reaches the last row nor the right edge, and the kitty
// image's block of cells stays above the last row.
TEST(TerminalReplies, NoPictureReachesTheLastRowAtAnyWindowSize) {
  const CellPixels cells[] = {{6, 13}, {7, 15}, {8, 16}, {9, 19}, {10, 20}, {12, 25}};
  int windows = 0;
  for (const CellPixels& cell : cells) {
    for (int columns = 20; columns <= 320; columns += 23) {
      for (int rows = 5; rows <= 90; rows += 7) {
        for (const int border : {0, 2}) {
          for (int spare = 0; spare < cell.height; spare += 3) {
            const int x_pixels = columns * cell.width + 2 * border + spare % cell.width;
            const int y_pixels = rows * cell.height + 2 * border + spare;
            const WindowGeometry window = platform::WindowFor(columns, rows, {}, x_pixels, y_pixels);
            ++windows;
            const auto sixel = platform::display_rules::SixelBlock(window);
            ASSERT_LE(sixel.pixels.height, (rows - 1) * cell.height)
                << columns << "x" << rows << " " << x_pixels << "x" << y_pixels;
            ASSERT_LE(sixel.pixels.width, columns * cell.width)
                << columns << "x" << rows << " " << x_pixels << "x" << y_pixels;
            const auto kitty = platform::display_rules::KittyBlock(window);
            ASSERT_LE(kitty.cells.rows, rows - 1) << columns << "x" << rows;
            ASSERT_LE(kitty.cells.columns, columns) << columns << "x" << rows;
          }
        }
      }
    }
  }
  EXPECT_GT(windows, 1000);
}

}  // namespace
