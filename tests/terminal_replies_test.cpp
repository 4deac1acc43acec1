// What the terminal's replies to the graphics queries tell: the display
// kind, the cell size, and the window's pixel size that follows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/encode/display.hpp"
#include "platform/terminal/keys.hpp"
#include "platform/terminal/terminal_replies.hpp"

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
    WindowGeometry window;
    platform::ImageLimit limit;
  };
  const Case cases[] = {
      // xterm with its default font (6 x 13 cells, a 2-pixel border in the
      // kernel's window size): its window, or at most 1000 x 1000.
      {"the window's own size", "\x1b[?2;0;480;312S", {80, 24, 484, 316}, {0, 0}},
      {"a limit across", "\x1b[?2;0;1000;988S", {266, 76, 1600, 992}, {1000, 0}},
      {"a limit both ways", "\x1b[?2;0;1000;1000S", {300, 90, 1804, 1174}, {1000, 1000}},
      {"an error status", "\x1b[?2;3;0S", {300, 90, 1804, 1174}, {0, 0}},  // mlterm
      {"the colour registers are no size", "\x1b[?1;0;1024S", {300, 90, 1804, 1174}, {0, 0}},
      {"no window size to compare", "\x1b[?2;0;1000;1000S", {300, 90, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ImageLimitFromReplies(Replies(c.bytes), c.window), c.limit) << c.name;
  }
}

}  // namespace
