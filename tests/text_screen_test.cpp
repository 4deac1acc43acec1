// Showing the screen model in a terminal (platform/encode/text_screen.cpp):
// the bytes of a redraw, only the changed cells, the sixteen colours, and
// the viewport of a window smaller or larger than 80 x 25.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encode/text_screen.hpp"
#include "platform/text/screen.hpp"
#include "tests/support/cleared_screen.hpp"

namespace {

using platform::Frame;
using platform::Screen;
using platform::Viewport;
using testing_support::ClearedScreen;

// The cursor moves (row, column) of a redraw, in order.
std::vector<std::pair<int, int>> Moves(const std::string& bytes) {
  std::vector<std::pair<int, int>> moves;
  // Each escape sequence is tried as "row;columnH" and dropped when it has another shape:
  // "\x1b[5;10H" gives (5, 10), while "\x1b[2J" ends with one number, "\x1b[?25l" stops at once
  // and "\x1b[0;37;40m" stops at its second semicolon. A move in the short form "\x1b[H" would not
  // be counted.
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    int numbers[2] = {0, 0};
    int n = 0;
    bool digits = false;
    for (; i < bytes.size() && n < 2; ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        numbers[n] = numbers[n] * 10 + (c - '0');
        digits = true;
      } else if (c == ';' && n == 0 && digits) {
        n = 1;
        digits = false;
      } else {
        break;
      }
    }
    // The loop also ends when the bytes run out, so the index is tested before the final letter is
    // read.
    if (n == 1 && digits && i < bytes.size() && bytes[i] == 'H') moves.emplace_back(numbers[0], numbers[1]);
  }
  return moves;
}

// A line feed or carriage return fails as well, so a redraw has to reach its rows by cursor moves.
bool OnlyEscapeAmongControls(const std::string& bytes) {
  for (char c : bytes) {
    // Where char is signed, a UTF-8 byte such as 0xE2 is negative and would pass for a control
    // byte below 0x20 without this cast.
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 || b == 0x7F) && b != 0x1B) return false;
  }
  return true;
}

TEST(Render, FirstDrawClearsAndDrawsEveryCellWithTheCursorHidden) {
  Frame shown;
  Screen screen = ClearedScreen();
  platform::PutText(screen, "Ciao");
  const std::string out = platform::RenderScreen(shown, screen, 80, 25);
  EXPECT_TRUE(out.starts_with("\x1b[?25l"));
  EXPECT_TRUE(out.ends_with("\x1b[?25h"));
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  // The 4 letters and 76 blanks make one run of 80 cells, with the colour set once at its start.
  EXPECT_NE(out.find("\x1b[0;37;40mCiao" + std::string(76, ' ')), std::string::npos);
  // 25 rows, each started with one move; then the cursor placed after "Ciao"
  const auto moves = Moves(out);
  ASSERT_EQ(moves.size(), 26u);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(moves[static_cast<std::size_t>(r - 1)], std::make_pair(r, 1));
  EXPECT_EQ(moves.back(), std::make_pair(1, 5));
  EXPECT_TRUE(shown.valid);
}

TEST(Render, NothingChangedNothingWritten) {
  Frame shown;
  const Screen screen = ClearedScreen();
  // This draw only fills the frame; the next call compares the same screen with it and must not
  // even hide and show the cursor.
  platform::RenderScreen(shown, screen, 80, 25);
  EXPECT_EQ(platform::RenderScreen(shown, screen, 80, 25), "");
}

TEST(Render, OnlyTheChangedCellsAreWritten) {
  Frame shown;
  Screen screen = ClearedScreen();
  platform::RenderScreen(shown, screen, 80, 25);
  // MoveCursor takes the column first, the escape sequence the row first, so (10, 5) comes out as
  // "\x1b[5;10H".
  platform::MoveCursor(screen, 10, 5);
  platform::PutText(screen, "ab");
  platform::MoveCursor(screen, 70, 20);
  // 143 is 0x8F: blinking (0x80), bright white (0x0F) on black, hence "0;5;97;40" below.
  platform::SelectColour(screen, 143);
  platform::PutText(screen, "Z");
  const std::string out = platform::RenderScreen(shown, screen, 80, 25);
  EXPECT_EQ(out,
            "\x1b[?25l"
            "\x1b[5;10H\x1b[0;37;40mab"
            "\x1b[20;70H\x1b[0;5;97;40mZ"
            "\x1b[0m\x1b[20;71H"
            "\x1b[?25h");
}

TEST(Render, OnlyTheCursorMoved) {
  Frame shown;
  Screen screen = ClearedScreen();
  platform::RenderScreen(shown, screen, 80, 25);
  platform::MoveCursor(screen, 3, 4);
  // No cell is written, so neither a colour nor the closing "\x1b[0m" appears.
  EXPECT_EQ(platform::RenderScreen(shown, screen, 80, 25), "\x1b[?25l\x1b[4;3H\x1b[?25h");
}

TEST(Render, ColoursAreTheSixteenWithTheirBackground) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  // The low four bits are the foreground, 8 and up being the bright ones (90 to 97), the next
  // three the background, and 0x80 blinks. Blue and red swap places between the two numberings: 1
  // becomes 34 and 4 becomes 31. So 0x1E is bright yellow on blue, 93 and 44.
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},   {0x0F, "\x1b[0;97;40m"}, {0x8F, "\x1b[0;5;97;40m"}, {0x01, "\x1b[0;34;40m"},
      {0x04, "\x1b[0;31;40m"},   {0x06, "\x1b[0;33;40m"}, {0x0E, "\x1b[0;93;40m"},   {0x09, "\x1b[0;94;40m"},
      {0x0C, "\x1b[0;91;40m"},   {0x00, "\x1b[0;30;40m"}, {0x08, "\x1b[0;90;40m"},   {0x1E, "\x1b[0;93;44m"},
      {0x3B, "\x1b[0;96;46m"},   {0x74, "\x1b[0;31;47m"},
  };
  for (const Case& c : cases) {
    Frame shown;
    Screen screen = ClearedScreen();
    screen.At(1, 1) = platform::Cell{'x', c.attr};
    // With a blank screen drawn first, the second redraw holds just the changed cell, its colour
    // directly before the "x".
    platform::RenderScreen(shown, ClearedScreen(), 80, 25);
    const std::string out = platform::RenderScreen(shown, screen, 80, 25);
    EXPECT_NE(out.find(std::string(c.sgr) + "x"), std::string::npos) << int{c.attr} << ": " << out.substr(1);
  }
}

TEST(Render, EveryByteBecomesUtf8AndNoControlByteIsWritten) {
  Screen screen = ClearedScreen();
  // At takes column, then row: 80 bytes to a row, so byte 127 stands in column 48 of row 2 and
  // byte 255 in column 16 of row 4. Equal attributes keep neighbours in one run, which the
  // searches below need.
  for (int b = 0; b < 256; ++b) screen.At(1 + b % 80, 1 + b / 80) = platform::Cell{static_cast<std::uint8_t>(b), 7};
  Frame shown;
  const std::string out = platform::RenderScreen(shown, screen, 80, 25);
  EXPECT_TRUE(OnlyEscapeAmongControls(out));
  EXPECT_NE(out.find("\xE2\x98\xBA\xE2\x98\xBB\xE2\x99\xA5"), std::string::npos);  // 1, 2, 3
  EXPECT_NE(out.find("~\xE2\x8C\x82\xC3\x87"), std::string::npos);                 // 126, 127, 128
}

TEST(Render, AWindowOf80x24FollowsTheCursor) {
  Frame shown;
  Screen screen = ClearedScreen();
  for (int r = 1; r <= 25; ++r) {
    platform::MoveCursor(screen, 1, r);
    platform::PutText(screen, "row " + std::to_string(r));
  }
  platform::MoveCursor(screen, 45, 24);
  std::string out = platform::RenderScreen(shown, screen, 80, 24);
  EXPECT_EQ(shown.view, (Viewport{1, 1, 80, 24}));
  EXPECT_EQ(out.find("row 25"), std::string::npos);
  EXPECT_EQ(Moves(out).back(), std::make_pair(24, 45));
  platform::MoveCursor(screen, 1, 25);  // the cursor goes down: the panel moves up one row
  out = platform::RenderScreen(shown, screen, 80, 24);
  EXPECT_EQ(shown.view, (Viewport{1, 2, 80, 24}));
  // The blank after "row 2" tells it from "row 20". Only the digit differs from the "row 1" shown
  // here before, yet the whole row is expected, since the view has moved.
  EXPECT_NE(out.find("\x1b[1;1H\x1b[0;37;40mrow 2 "), std::string::npos);
  EXPECT_NE(out.find("\x1b[24;1Hrow 25"), std::string::npos);
  EXPECT_EQ(Moves(out).back(), std::make_pair(24, 1));
  platform::MoveCursor(screen, 1, 10);  // still inside: the view stays
  out = platform::RenderScreen(shown, screen, 80, 24);
  EXPECT_EQ(shown.view, (Viewport{1, 2, 80, 24}));
  // Screen row 10 in a view starting at row 2 is window row 10 - 2 + 1 = 9.
  EXPECT_EQ(out, "\x1b[?25l\x1b[9;1H\x1b[?25h");
}

TEST(Render, ATextEndingInColumn80KeepsTheCursorOnItsLastCell) {
  // The wrap is pending: the cursor is shown on column 80 of row 24, and an
  // 80 x 24 window keeps its view; a 60-column one shows column 80.
  for (const int columns : {80, 60}) {
    SCOPED_TRACE(columns);
    Frame shown;
    Screen screen = ClearedScreen();
    platform::MoveCursor(screen, 1, 24);
    platform::PutText(screen, std::string(80, 'x'));
    const std::string out = platform::RenderScreen(shown, screen, columns, 24);
    // The left edge is 1 for 80 columns and 21 for 60, where columns 21 to 80 are visible and
    // column 80 is the window's 60th.
    EXPECT_EQ(shown.view, (Viewport{81 - columns, 1, columns, 24}));
    EXPECT_EQ(Moves(out).back(), std::make_pair(24, columns));
    platform::PutText(screen, "y");  // now it wraps, and the view follows row 25
    // This redraw also updates the view in the frame, so it must come before the check of the top
    // row.
    EXPECT_EQ(Moves(platform::RenderScreen(shown, screen, columns, 24)).back().first, 24);
    EXPECT_EQ(shown.view.top, 2);
  }
}

TEST(Render, ChooseViewport) {
  struct Case {
    int column, row, window_columns, window_rows;
    Viewport previous;
    Viewport expected;
  };
  // The view moves just far enough to hold the cursor: row 12 in 10 rows gives top 12 - 10 + 1 =
  // 3, column 70 in 60 gives left 11, and going back to column 5 gives left 5. While the cursor
  // stays inside, the previous view is kept. A window larger than the panel is cut to 80 x 25.
  const Case cases[] = {
      {45, 24, 80, 25, {}, {1, 1, 80, 25}},
      {45, 24, 132, 50, {}, {1, 1, 80, 25}},
      {1, 25, 80, 24, {}, {1, 2, 80, 24}},
      {1, 1, 80, 24, {1, 2, 80, 24}, {1, 1, 80, 24}},
      {1, 12, 80, 10, {1, 1, 80, 10}, {1, 3, 80, 10}},
      {1, 5, 80, 10, {1, 3, 80, 10}, {1, 3, 80, 10}},
      {70, 3, 60, 25, {}, {11, 1, 60, 25}},
      {20, 3, 60, 25, {11, 1, 60, 25}, {11, 1, 60, 25}},
      {5, 3, 60, 25, {11, 1, 60, 25}, {5, 1, 60, 25}},
      {80, 25, 1, 1, {}, {80, 25, 1, 1}},
      {40, 12, 80, 24, {1, 2, 80, 20}, {1, 1, 80, 24}},  // new size: from the top
  };
  for (const Case& c : cases) {
    Screen screen = ClearedScreen();
    platform::MoveCursor(screen, c.column, c.row);
    const Viewport got = platform::ChooseViewport(screen, c.window_columns, c.window_rows, c.previous);
    EXPECT_EQ(got, c.expected) << c.column << "," << c.row << " in " << c.window_columns << "x" << c.window_rows
                               << ": " << got.left << "," << got.top << " " << got.columns << "x" << got.rows;
  }
}

TEST(Render, ALargerWindowShowsThePanelAtTheTopLeft) {
  Frame shown;
  Screen screen = ClearedScreen();
  platform::MoveCursor(screen, 80, 25);
  platform::PutText(screen, "");
  const std::string out = platform::RenderScreen(shown, screen, 132, 50);
  for (const auto& [row, column] : Moves(out)) {
    EXPECT_LE(row, 25);
    EXPECT_LE(column, 80);
  }
  EXPECT_EQ(Moves(out).back(), std::make_pair(25, 80));
}

TEST(Render, ANewWindowSizeRedrawsEverything) {
  Frame shown;
  const Screen screen = ClearedScreen();
  platform::RenderScreen(shown, screen, 80, 25);
  // Both windows show the same 80 x 25 view of an unchanged screen, so the redraw has to come from
  // the window's size, not from a change of view or cells.
  const std::string out = platform::RenderScreen(shown, screen, 100, 30);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(Moves(out).size(), 26u);
}

TEST(Render, LeavingPutsTheCursorBelowTheLastRowWritten) {
  Frame shown;
  // Nothing has been drawn into this frame, so only the colour and the cursor are restored, with
  // no move.
  EXPECT_EQ(platform::LeaveScreen(shown), "\x1b[0m\x1b[?25h");
  Screen screen = ClearedScreen();
  platform::RenderScreen(shown, screen, 80, 25);
  EXPECT_EQ(platform::LeaveScreen(shown), "\x1b[0m\x1b[?25h\x1b[1;1H");
  platform::MoveCursor(screen, 30, 7);
  platform::PutText(screen, "x");
  platform::MoveCursor(screen, 1, 2);
  platform::RenderScreen(shown, screen, 80, 25);
  // Row 7 is the last with text, although the cursor stands in row 2; the line break then leads to
  // the row below it.
  EXPECT_EQ(platform::LeaveScreen(shown), "\x1b[0m\x1b[?25h\x1b[7;1H\r\n");
}

}  // namespace
