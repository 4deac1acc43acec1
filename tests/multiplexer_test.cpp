// The terminal multiplexers (platform/terminal/multiplexer.cpp): which one
// the program runs in, from its environment, and the kitty images wrapped to
// pass through tmux. The suite keeps the name of the replies' tests, where
// these were first written. Then the pane's place in the terminal outside
// tmux: whom to ask, what tmux's answers tell, and the images sent there.
#include "platform/terminal/multiplexer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/encode/display.hpp"
#include "tests/support/drawing.hpp"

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

using platform::PanePlace;

TEST(TmuxPane, WhomToAsk) {
  const auto query = platform::TmuxPaneQueryFrom("/tmp/tmux-1000/default,4242,3", "%7");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->socket, "/tmp/tmux-1000/default");
  EXPECT_EQ(query->server_pid, 4242);
  EXPECT_EQ(query->pane, "%7");
  EXPECT_EQ(platform::TmuxPaneArguments(*query),
            (std::vector<std::string>{"-S", "/tmp/tmux-1000/default", "display-message", "-p", "-t", "%7",
                                      "#{pane_left} #{pane_top} #{pane_width} #{pane_height} #{window_width} "
                                      "#{window_height} #{client_width} #{client_height} #{status} "
                                      "#{status-position} #{window_active} #{session_attached} "
                                      "#{window_active_clients} #{window_zoomed_flag} #{pane_active} "
                                      "#{client_termname}"}));
  // A socket path may hold commas; a session not yet made is -1.
  const auto commas = platform::TmuxPaneQueryFrom("/run/a,b/sock,17,-1", "%0");
  ASSERT_TRUE(commas);
  EXPECT_EQ(commas->socket, "/run/a,b/sock");
  EXPECT_EQ(commas->server_pid, 17);

  struct Case {
    const char* tmux;
    const char* pane;
  };
  const Case refused[] = {
      {nullptr, "%1"},
      {"/tmp/tmux-0/default,12,0", nullptr},
      {"", "%1"},
      {"default,12,0", "%1"},          // not an absolute path
      {"/tmp/tmux-0/default,,0", "%1"},  // no process
      {"/tmp/tmux-0/default,0,0", "%1"},
      {"/tmp/tmux-0/default,-12,0", "%1"},
      {"/tmp/tmux-0/default,12x,0", "%1"},
      {"/tmp/tmux-0/default,12", "%1"},  // no session
      {"/tmp/tmux-0/default,12,", "%1"},
      {"/tmp/tmux-0/def\nault,12,0", "%1"},  // a control byte
      {"/tmp/tmux-0/default,12,0", ""},
      {"/tmp/tmux-0/default,12,0", "%"},
      {"/tmp/tmux-0/default,12,0", "1"},
      {"/tmp/tmux-0/default,12,0", "%1 -F"},
      {"/tmp/tmux-0/default,12,0", "%-1"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(platform::TmuxPaneQueryFrom(c.tmux, c.pane))
        << (c.tmux ? c.tmux : "(none)") << " " << (c.pane ? c.pane : "(none)");
  }
}

TEST(TmuxPane, ThePlaceTmuxTells) {
  // The fields: pane left, top, width, height; window width, height;
  // client width, height; status, its position; window active, clients of
  // the session, clients showing the window, zoomed, pane active; the
  // client's terminal.
  struct Case {
    const char* answer;
    int columns, rows;
    PanePlace place;
  };
  const Case cases[] = {
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", 80, 24, {0, 0}},
      {"0 0 80 24 80 24 80 25 on top 1 1 1 0 1 xterm-kitty\n", 80, 24, {0, 1}},
      {"0 0 80 25 80 25 80 25 off top 1 1 1 0 1 xterm-kitty\n", 80, 25, {0, 0}},
      {"0 0 80 22 80 22 80 25 3 top 1 1 1 0 1 xterm-kitty\n", 80, 22, {0, 3}},
      {"0 0 80 22 80 22 80 25 3 bottom 1 1 1 0 1 xterm-kitty\n", 80, 22, {0, 0}},
      // split-window -h: the right pane, beside the border column.
      {"41 0 39 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", 39, 24, {41, 0}},
      // split-window -v: the bottom pane, the status line on top.
      {"0 13 80 11 80 24 80 25 on top 1 1 1 0 1 xterm-kitty\n", 80, 11, {0, 14}},
      {"106 30 106 28 212 58 212 59 on bottom 1 1 1 0 0 xterm-256color\n", 106, 28, {106, 30}},
      // The zoomed pane fills the window.
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 1 1 xterm-kitty\n", 80, 24, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto place = platform::PanePlaceFromAnswer(c.answer, c.columns, c.rows);
    ASSERT_TRUE(place) << c.answer;
    EXPECT_EQ(*place, c.place) << c.answer;
  }

  struct Refused {
    const char* answer;
    const char* why;
  };
  const Refused refused[] = {
      {"0 0 80 23 80 23 80 24 on bottom 1 1 1 0 1 xterm-kitty\n", "the pane resized since the program asked"},
      {"0 0 80 24 80 24 80 25 on bottom 1 2 2 0 1 xterm-kitty\n", "two clients, each of its own size"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 2 0 1 xterm-kitty\n", "the window shown twice"},
      {"0 0 80 24 80 24 80 25 on bottom 1 0 0 0 1 xterm-kitty\n", "no client"},
      {"0 0 80 24 80 24   on bottom 1 0 0 0 1 \n", "no client to tell its size"},
      {"0 0 80 24 80 24 80 25 on bottom 0 1 1 0 1 xterm-kitty\n", "another window is shown"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 1 0 xterm-kitty\n", "hidden behind a zoomed pane"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 tmux-256color\n", "tmux inside tmux"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 screen\n", "tmux inside screen"},
      {"0 0 80 24 100 30 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", "a larger window, panned"},
      {"0 0 80 24 80 24 90 25 on bottom 1 1 1 0 1 xterm-kitty\n", "a smaller window"},
      {"0 0 80 24 80 24 80 26 on bottom 1 1 1 0 1 xterm-kitty\n", "the status lines do not add up"},
      {"41 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", "a pane beyond the window"},
      {"0 0 80 24 80 24 80 25 6 bottom 1 1 1 0 1 xterm-kitty\n", "no such status"},
      {"0 0 80 24 80 24 80 25 on middle 1 1 1 0 1 xterm-kitty\n", "no such position"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty", "no end of line"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n\n", "two lines"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm kitty\n", "one field too many"},
      {"0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1\n", "one field too few"},
      {"0  0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", "an empty field"},
      {"-1 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", "a negative number"},
      {"0x0 0 80 24 80 24 80 25 on bottom 1 1 1 0 1 xterm-kitty\n", "not a number"},
      {"0 0 80 24 80 24 80 9999999999 on bottom 1 1 1 0 1 xterm-kitty\n", "too long a number"},
      {"", "nothing"},
      {"usage: tmux ...\n", "an error"},
  };
  for (const Refused& c : refused) {
    EXPECT_FALSE(platform::PanePlaceFromAnswer(c.answer, 80, 24)) << c.why;
  }
}

TEST(TmuxPane, ImagesGoToThePanesCellOutside) {
  // Every image string in a passthrough of its own, which first puts the
  // outer terminal's cursor where the bytes put the pane's.
  const std::string image = "\x1b" "7\x1b[3;5H\x1b_Ga=T,m=1;QUJD\x1b\\\x1b_Gm=0;RA==\x1b\\\x1b" "8";
  EXPECT_EQ(platform::WrapApcStringsInPane(image, PanePlace{41, 1}),
            "\x1b" "7\x1b[3;5H"
            "\x1bPtmux;\x1b\x1b[4;46H\x1b\x1b_Ga=T,m=1;QUJD\x1b\x1b\\\x1b\\"
            "\x1bPtmux;\x1b\x1b[4;46H\x1b\x1b_Gm=0;RA==\x1b\x1b\\\x1b\\"
            "\x1b" "8");
  EXPECT_EQ(platform::WrapApcStringsInPane("\x1b[H\x1b_Ga=T;AA==\x1b\\", PanePlace{0, 14}),
            "\x1b[H\x1bPtmux;\x1b\x1b[15;1H\x1b\x1b_Ga=T;AA==\x1b\x1b\\\x1b\\");
  // The last move counts; an image string before any goes as it is
  // wrapped elsewhere (the deletion of the images needs no place).
  EXPECT_EQ(platform::WrapApcStringsInPane("\x1b[2H\x1b[7;9H\x1b_Gm=0;AA==\x1b\\", PanePlace{3, 2}),
            "\x1b[2H\x1b[7;9H\x1bPtmux;\x1b\x1b[9;12H\x1b\x1b_Gm=0;AA==\x1b\x1b\\\x1b\\");
  const std::string leave = platform::LeaveGraphicsBytes(platform::GraphicsKind::Kitty);
  EXPECT_EQ(platform::WrapApcStringsInPane(leave, PanePlace{41, 1}),
            platform::WrapApcStrings(leave, platform::Multiplexer::Tmux));
  // Text around them as it is, and an image string left open too.
  EXPECT_EQ(platform::WrapApcStringsInPane("a\x1b[1mb\x1b_Gx", PanePlace{1, 1}), "a\x1b[1mb\x1b_Gx");
}

TEST(TmuxPane, TheKittyEncodersImageLandsOnItsBlockInThePane) {
  // The graph in a pane of 39 x 24 cells at column 42, row 2 of the outer
  // terminal: every chunk goes to the block's top left cell there.
  testing_support::Drawing drawing;
  drawing.Framed();
  const platform::WindowGeometry pane{39, 24, {9, 18}};
  const std::string encoded = platform::EncodeKitty(*drawing.picture, pane);
  const std::size_t move = encoded.find("\x1b[");
  const std::size_t h = encoded.find('H', move);
  ASSERT_NE(h, std::string::npos);
  const std::string cell = encoded.substr(move + 2, h - move - 2);  // "row;column"
  const int row = std::stoi(cell.substr(0, cell.find(';')));
  const int column = std::stoi(cell.substr(cell.find(';') + 1));
  const std::string outer = "\x1bPtmux;\x1b\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 41) +
                            "H\x1b\x1b_G";
  const std::string wrapped = platform::WrapApcStringsInPane(encoded, PanePlace{41, 1});
  std::size_t chunks = 0;
  for (std::size_t at = encoded.find("\x1b_G"); at != std::string::npos; at = encoded.find("\x1b_G", at + 1)) ++chunks;
  std::size_t placed = 0;
  for (std::size_t at = wrapped.find(outer); at != std::string::npos; at = wrapped.find(outer, at + 1)) ++placed;
  EXPECT_GT(chunks, 0u);
  EXPECT_EQ(placed, chunks);
  // The first right after the encoder's own move in the pane.
  EXPECT_EQ(wrapped.find(outer), h + 1);
}

}  // namespace
