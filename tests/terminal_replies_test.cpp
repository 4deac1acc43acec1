// What the terminal's replies to the graphics queries tell: the display
// kind, the cell size, and the window's pixel size that follows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/display.hpp"
#include "platform/keys.hpp"
#include "platform/terminal_replies.hpp"

namespace {

using platform::CellPixels;
using platform::KeyDecoder;
using platform::WindowGeometry;

platform::TerminalReplies Replies(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  platform::TerminalReplies replies;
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
  const std::string rest = "\x1b[?1;1;0S\x1b[?2;1;0S\x1b[14t\x1b[16t\x1b[c";
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::None), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" + rest);
  // tmux: the kitty query in its passthrough, every ESC doubled; screen:
  // no kitty query at all. No bare APC reaches either.
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::Tmux),
            "\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\\x1b\\" + rest);
  EXPECT_EQ(platform::GraphicsQueries(Multiplexer::Screen), rest);
}

TEST(TerminalReplies, TheMultiplexerFromTheEnvironment) {
  using platform::Multiplexer;
  EXPECT_EQ(platform::MultiplexerFrom("/tmp/tmux-0/default,123,0", "screen-256color"), Multiplexer::Tmux);
  EXPECT_EQ(platform::MultiplexerFrom("/tmp/tmux-0/default,123,0", "xterm"), Multiplexer::Tmux);
  EXPECT_EQ(platform::MultiplexerFrom(nullptr, "screen.xterm-256color"), Multiplexer::Screen);
  EXPECT_EQ(platform::MultiplexerFrom("", "screen"), Multiplexer::Screen);
  EXPECT_EQ(platform::MultiplexerFrom(nullptr, "xterm-kitty"), Multiplexer::None);
  EXPECT_EQ(platform::MultiplexerFrom(nullptr, nullptr), Multiplexer::None);
}

TEST(TerminalReplies, KittyImagesGoThroughTmuxWrapped) {
  using platform::Multiplexer;
  const std::string image = "\x1b" "7\x1b[H\x1b_Ga=T,m=1;QUJD\x1b\\\x1b_Gm=0;RA==\x1b\\\x1b" "8";
  EXPECT_EQ(platform::WrapApcStrings(image, Multiplexer::Tmux),
            "\x1b" "7\x1b[H\x1bPtmux;\x1b\x1b_Ga=T,m=1;QUJD\x1b\x1b\\\x1b\\"
            "\x1bPtmux;\x1b\x1b_Gm=0;RA==\x1b\x1b\\\x1b\\\x1b" "8");
  EXPECT_EQ(platform::WrapApcStrings(image, Multiplexer::None), image);
}

TEST(TerminalReplies, TheLargestSixelPictureWhereItIsSmallerThanTheWindow) {
  struct Case {
    const char* name;
    std::string bytes;
    CellPixels cell;
    int columns, rows;
    platform::ImageLimit limit;
  };
  const Case cases[] = {
      // xterm: its window at 80 x 24 cells of 6 x 13, or 1000 x 1000 at most.
      {"the window's own size", "\x1b[?2;0;480;312S", {6, 13}, 80, 24, {0, 0}},
      {"a limit across", "\x1b[?2;0;1000;988S", {6, 13}, 266, 76, {1000, 0}},
      {"a limit both ways", "\x1b[?2;0;1000;1000S", {6, 13}, 300, 90, {1000, 1000}},
      {"an error status", "\x1b[?2;3;0S", {6, 13}, 300, 90, {0, 0}},  // mlterm
      {"the colour registers are no size", "\x1b[?1;0;1024S", {6, 13}, 300, 90, {0, 0}},
      {"no cell size, no window to compare", "\x1b[?2;0;1000;1000S", {0, 0}, 300, 90, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ImageLimitFromReplies(Replies(c.bytes), c.cell, c.columns, c.rows), c.limit) << c.name;
  }
}

TEST(TerminalReplies, CellSizeFromTheCellOrTheTextArea) {
  struct Case {
    const char* name;
    std::string bytes;
    int columns, rows;
    CellPixels cell;
  };
  const Case cases[] = {
      {"the cell size said", "\x1b[6;24;13t\x1b[?62c", 80, 25, {13, 24}},
      {"the cell size wins over the text area", "\x1b[4;600;1040t\x1b[6;20;10t", 80, 25, {10, 20}},
      {"the text area divided by the cells", "\x1b[4;600;1040t", 80, 25, {13, 24}},
      {"a text area of another window size", "\x1b[4;600;1040t", 104, 30, {10, 20}},
      {"half a cell size is none", "\x1b[6;0;13t\x1b[4;600;1040t", 80, 25, {13, 24}},
      {"neither", "\x1b[?62c", 80, 25, {0, 0}},
      {"256 pixels is still a cell", "\x1b[6;256;256t", 80, 25, {256, 256}},
      {"257 pixels is no cell we know", "\x1b[6;257;10t", 80, 25, {0, 0}},
      {"nor from the text area", "\x1b[4;25700;800t", 80, 25, {0, 0}},
      {"a text area smaller than the cells", "\x1b[4;20;70t", 80, 25, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::CellSizeFromReplies(Replies(c.bytes), c.columns, c.rows), c.cell) << c.name;
  }
}

TEST(TerminalReplies, WindowPixelsFromTheCellElseFromTheKernel) {
  struct Case {
    const char* name;
    int columns, rows;
    CellPixels cell;
    int x_pixels, y_pixels;
    WindowGeometry window;
  };
  const Case cases[] = {
      {"cells known", 80, 25, {10, 20}, 1234, 567, {80, 25, 800, 500}},
      {"only the kernel knows", 80, 25, {0, 0}, 1234, 567, {80, 25, 1234, 567}},
      {"nobody knows", 100, 30, {0, 0}, 0, 0, {100, 30, 0, 0}},
      {"half a kernel size is none", 80, 25, {0, 0}, 1234, 0, {80, 25, 0, 0}},
      {"65536 pixels wide is believed", 256, 25, {256, 20}, 0, 0, {256, 25, 65536, 500}},
      {"more is not", 257, 25, {256, 20}, 0, 0, {257, 25, 0, 0}},
  };
  for (const Case& c : cases) {
    const WindowGeometry window = platform::WindowFor(c.columns, c.rows, c.cell, c.x_pixels, c.y_pixels);
    EXPECT_EQ(window.columns, c.window.columns) << c.name;
    EXPECT_EQ(window.rows, c.window.rows) << c.name;
    EXPECT_EQ(window.pixel_width, c.window.pixel_width) << c.name;
    EXPECT_EQ(window.pixel_height, c.window.pixel_height) << c.name;
  }
}

}  // namespace
