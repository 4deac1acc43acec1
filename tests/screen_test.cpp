// The screen model: wrap, scroll, row removal, colours, cursor limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/screen.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Screen;
using testing_support::RowString;

// The row takes 'a', 'b' and 'c' in columns 78 to 80; 'd' finds no column left and goes to column
// 1 of row 4, 'e' to column 2, which leaves the cursor on column 3. RowString gives a row without
// its trailing blanks, so "de" stands for the whole of row 4.
TEST(ScreenModel, WritingInColumn80WrapsToTheNextRow) {
  Screen screen;
  platform::ClearCells(screen);
  platform::MoveCursor(screen, 78, 3);
  platform::PutText(screen, "abcde");
  EXPECT_EQ(RowString(screen, 3), std::string(77, ' ') + "abc");
  EXPECT_EQ(RowString(screen, 4), "de");
  EXPECT_EQ(screen.column, 3);
  EXPECT_EQ(screen.row, 4);
}

TEST(ScreenModel, ATextEndingInColumn80LeavesTheWrapPending) {
  // 80 'a' written from column 1 of row 3, or of row 25: the cursor stays on
  // column 80 and nothing scrolls until the next byte; a NewLine then takes
  // one row, not two.
  struct Case {
    const char* what;
    int row;  // where the 80 'a' are written
    std::function<void(Screen&)> then;
    int column, cursor_row;  // the cursor afterwards
    // Only the rows listed here are compared; a case names those its action could have disturbed.
    std::vector<std::pair<int, std::string>> rows;  // rows afterwards
  };
  const std::string full(80, 'a');
  // What keeps the pending wrap and what drops it. A colour change or a refused MoveCursor keeps
  // it, so the next 'b' lands on row 4. A CursorBack uses itself up on dropping it: the cursor
  // stays on 80, 'b' overwrites the last 'a', and only a second CursorBack reaches 79. A valid
  // MoveCursor, RemoveRow and ClearCells drop it too.
  const Case cases[] = {
      {"nothing more", 3, [](Screen&) {}, 80, 3, {{3, full}, {4, ""}}},
      {"NewLine", 3, [](Screen& s) { platform::LineFeed(s); }, 1, 4, {{3, full}, {4, ""}}},
      {"NewLine, text", 3, [](Screen& s) { platform::LineFeed(s); platform::PutText(s, "b"); }, 2, 4,
       {{3, full}, {4, "b"}, {5, ""}}},
      {"two NewLines", 3, [](Screen& s) { platform::LineFeed(s); platform::LineFeed(s); }, 1, 5, {{4, ""}}},
      {"text", 3, [](Screen& s) { platform::PutText(s, "bc"); }, 3, 4, {{3, full}, {4, "bc"}}},
      {"a colour, text", 3, [](Screen& s) { platform::SelectColour(s, 15); platform::PutText(s, "b"); }, 2, 4,
       {{4, "b"}}},
      {"CursorBack, text", 3, [](Screen& s) { platform::CursorBack(s); platform::PutText(s, "b"); }, 80, 3,
       {{3, std::string(79, 'a') + "b"}, {4, ""}}},
      {"two CursorBacks", 3, [](Screen& s) { platform::CursorBack(s); platform::CursorBack(s); }, 79, 3, {{3, full}}},
      {"MoveCursor, text", 3, [](Screen& s) { platform::MoveCursor(s, 5, 7); platform::PutText(s, "b"); }, 6, 7,
       {{4, ""}, {7, "    b"}}},
      {"MoveCursor off the screen, text", 3,
       [](Screen& s) { platform::MoveCursor(s, 81, 3); platform::PutText(s, "b"); }, 2, 4, {{4, "b"}}},
      {"RemoveRow, text", 3, [](Screen& s) { platform::RemoveRow(s); platform::PutText(s, "b"); }, 80, 3,
       {{3, std::string(79, ' ') + "b"}}},
      {"ClearCells, text", 3, [](Screen& s) { platform::ClearCells(s); platform::PutText(s, "b"); }, 2, 1,
       {{1, "b"}, {3, ""}}},
      {"row 25: nothing more", 25, [](Screen&) {}, 80, 25, {{1, "top"}, {25, full}}},
      {"row 25: NewLine", 25, [](Screen& s) { platform::LineFeed(s); }, 1, 25, {{1, ""}, {24, full}, {25, ""}}},
      {"row 25: text", 25, [](Screen& s) { platform::PutText(s, "b"); }, 2, 25, {{1, ""}, {24, full}, {25, "b"}}},
  };
  for (const Case& c : cases) {
    Screen screen;
    platform::ClearCells(screen);
    // A marker in row 1: it is still there if nothing scrolled and gone after one scroll, which
    // the row 25 cases check.
    platform::PutText(screen, "top");
    platform::MoveCursor(screen, 1, c.row);
    platform::PutText(screen, full);
    c.then(screen);
    EXPECT_EQ(screen.column, c.column) << c.what;
    EXPECT_EQ(screen.row, c.cursor_row) << c.what;
    for (const auto& [row, text] : c.rows) EXPECT_EQ(RowString(screen, row), text) << c.what << ", row " << row;
  }
}

TEST(ScreenModel, WritingPastRow25ScrollsUp) {
  Screen screen;
  platform::ClearCells(screen);
  platform::PutText(screen, "top");
  platform::MoveCursor(screen, 79, 25);
  // 'x' and 'y' fill columns 79 and 80 of row 25; 'z' needs a new row, so everything moves up one
  // and "xy" ends in row 24.
  platform::PutText(screen, "xyz");
  EXPECT_EQ(RowString(screen, 24), std::string(78, ' ') + "xy");
  EXPECT_EQ(RowString(screen, 25), "z");
  EXPECT_EQ(RowString(screen, 1), "");  // "top" scrolled off
  EXPECT_EQ(screen.row, 25);
  EXPECT_EQ(screen.column, 2);
}

TEST(ScreenModel, RemoveRowPullsTheRowsBelowUpAndKeepsTheCursor) {
  Screen screen;
  platform::ClearCells(screen);
  // Each row holds its own number, so a row's text tells where it came from: after row 10 is
  // removed, row 10 reads "11" and row 25 is blank.
  for (int r = 1; r <= 25; ++r) {
    platform::MoveCursor(screen, 1, r);
    platform::PutText(screen, std::to_string(r));
  }
  platform::MoveCursor(screen, 5, 10);
  platform::RemoveRow(screen);
  EXPECT_EQ(RowString(screen, 9), "9");
  EXPECT_EQ(RowString(screen, 10), "11");
  EXPECT_EQ(RowString(screen, 24), "25");
  EXPECT_EQ(RowString(screen, 25), "");
  EXPECT_EQ(screen.column, 5);
  EXPECT_EQ(screen.row, 10);
}

TEST(ScreenModel, MoveOffTheScreenIsIgnored) {
  Screen screen;
  platform::ClearCells(screen);
  platform::MoveCursor(screen, 10, 5);
  // Each coordinate is tried just outside 1 to 80 and 1 to 25, then both at once. A move clamped
  // to the edge would fail as well, since no edge is at column 10 or row 5.
  for (auto [c, r] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-1, -1}}) {
    platform::MoveCursor(screen, c, r);
    EXPECT_EQ(screen.column, 10);
    EXPECT_EQ(screen.row, 5);
  }
}

TEST(ScreenModel, ColoursKeepTheBackgroundAndBlinkFrom16On) {
  Screen screen;
  screen.attr = 0x17;  // light grey on blue
  // The low four bits give the foreground and any value from 16 on sets the blink bit: 143 is 128
  // + 15, so 0x17 becomes 0x9F.
  platform::SelectColour(screen, 143);
  EXPECT_EQ(screen.attr, 0x80 | 0x10 | 15);
  // Starts from the blinking attribute, so it shows that a colour below 16 clears the blink.
  platform::SelectColour(screen, 15);
  EXPECT_EQ(screen.attr, 0x10 | 15);
  // 23 is 16 + 7 and has no 0x80 bit of its own; the blink comes from being 16 or more.
  platform::SelectColour(screen, 23);
  EXPECT_EQ(screen.attr, 0x80 | 0x10 | 7);
}

TEST(ScreenModel, FieldOf49BlanksRunsOnIntoTheNextRow) {
  // Columns 34 to 80 take 47 of the 49 blanks, so 2 spill over; from 59 it is 22 and 27, from 65
  // it is 16 and 33.
  for (auto [column, spill] : {std::pair{34, 2}, {59, 27}, {65, 33}}) {
    Screen screen;
    platform::ClearCells(screen);
    // Filled with 'x' so that written blanks differ from untouched cells.
    for (int r = 7; r <= 8; ++r) {
      platform::MoveCursor(screen, 1, r);
      platform::PutText(screen, std::string(80, 'x'));
    }
    platform::MoveCursor(screen, column, 7);
    platform::PutText(screen, std::string(49, ' '));
    EXPECT_EQ(RowString(screen, 7), std::string(static_cast<std::size_t>(column - 1), 'x')) << column;
    // RowText keeps all 80 cells, so the row is compared to its full width.
    EXPECT_EQ(platform::RowText(screen, 8), std::string(static_cast<std::size_t>(spill), ' ') + std::string(static_cast<std::size_t>(80 - spill), 'x'))
        << column;
    EXPECT_EQ(screen.row, 8);
    EXPECT_EQ(screen.column, spill + 1);
  }
}

}  // namespace
