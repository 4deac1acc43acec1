// The terminal multiplexers (platform/terminal/multiplexer.cpp): which one
// the program runs in, from its environment, and the kitty images wrapped to
// pass through tmux. The suite keeps the name of the replies' tests, where
// these were first written.
#include "platform/terminal/multiplexer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
