// The session's plain text (platform/cells/transcript.cpp): a page for each
// screen, its rows without trailing blanks, in UTF-8; and the graph's page
// (EncodeTranscriptGraph): 25 lines of 80 uncoloured braille symbols in
// which only the curves and the zero lines light dots, and the texts are
// written.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/cells/transcript.hpp"
#include "platform/text/screen.hpp"
#include "tests/support/cleared_screen.hpp"
#include "tests/support/drawing.hpp"

namespace {

using platform::Screen;
using testing_support::ClearedScreen;

TEST(Transcript, RowsWithoutTrailingBlanksAndNoTrailingEmptyRows) {
  Screen screen = ClearedScreen();
  EXPECT_EQ(platform::TranscriptPage(screen), "\f\n");
  platform::PutText(screen, "Molteplicit\x85 :   ");
  platform::MoveCursor(screen, 5, 3);
  platform::PutText(screen, "\xF8");
  platform::MoveCursor(screen, 1, 25);  // the cursor alone writes nothing
  EXPECT_EQ(platform::TranscriptPage(screen), "\f\nMolteplicit\xC3\xA0 :\n\n    \xC2\xB0\n");
  for (char c : platform::TranscriptPage(screen)) EXPECT_TRUE(c == '\f' || c == '\n' || static_cast<unsigned char>(c) >= 0x20);
}

TEST(Transcript, AFullScreen) {
  Screen screen = ClearedScreen();
  for (int r = 1; r <= 25; ++r) {
    platform::MoveCursor(screen, 80, r);
    platform::PutText(screen, "|");
  }
  const std::string page = platform::TranscriptPage(screen);
  // writing in column 80 of row 25 leaves the wrap pending: no scroll
  std::string expected = "\f\n";
  for (int r = 1; r <= 25; ++r) expected += std::string(79, ' ') + "|\n";
  EXPECT_EQ(page, expected);
}


using platform::LineRole;
using testing_support::Drawing;

// The transcript's lines as characters (braille symbols and the letters of
// the texts).
std::vector<std::u32string> TranscriptLines(const std::string& text) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      lines.emplace_back();
      ++i;
    } else if (byte < 0x80) {
      EXPECT_GE(byte, 0x20) << i;
      lines.back().push_back(byte);
      ++i;
    } else {
      EXPECT_EQ(byte, 0xE2) << i;
      const char32_t symbol = 0x2000 | (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                              (static_cast<unsigned char>(text[i + 2]) & 0x3F);
      EXPECT_GE(symbol, U'\u2800');
      EXPECT_LE(symbol, U'\u28FF');
      lines.back().push_back(symbol);
      i += 3;
    }
  }
  EXPECT_TRUE(lines.back().empty()) << "the last line ends with a newline";
  lines.pop_back();
  return lines;
}

TEST(Transcript, GridAndFrameLightNothingAndTextsAreWritten) {
  Drawing drawing;
  drawing.Framed();
  for (int x = 100; x < 635; x += 10) drawing.Line(x, 20, x, 460, 12, LineRole::Grid);
  for (int y = 30; y < 460; y += 10) drawing.Line(80, y, 635, y, 12, LineRole::Grid);
  drawing.Text(300, 10, "TITOLO", 15);
  // 80 x 25: margins of no column and a row above the plot area; x maps to
  // 80 (x - 80) / 556, so the title's centre (324) is cell 35.1: cells 32
  // … 37 from 0.
  const std::vector<std::u32string> lines = TranscriptLines(platform::EncodeTranscriptGraph(*drawing.picture));
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u);
    const std::u32string blank(row == 0 ? 32 : 80, U'\u2800');
    EXPECT_EQ(lines[row].substr(0, blank.size()), blank) << row;
  }
  EXPECT_EQ(lines[0].substr(32, 6), U"TITOLO");
  EXPECT_EQ(lines[0].substr(38), std::u32string(42, U'\u2800'));
}

TEST(Transcript, CurvesAndZeroLinesLightTheirDots) {
  Drawing drawing;
  drawing.Framed();
  for (int x = 100; x < 635; x += 10) drawing.Line(x, 20, x, 460, 12, LineRole::Grid);
  drawing.Line(130, 20, 130, 460, 5, LineRole::Zero, true);  // a zero line
  drawing.Line(80, 240, 635, 240, 14, LineRole::Curve);      // two curves, flat
  drawing.Line(80, 402, 635, 402, 9, LineRole::Curve);
  drawing.Line(80, 460, 635, 20, 14, LineRole::Curve);       // and a steep one
  // No texts, no margins: a line on frame pixel x stands on dot column
  // 160 (x + 0.5 - 80) / 556 - 0.5 rounded, on row y on dot row 100 (y + 0.5
  // - 20) / 441 - 0.5 rounded. So the zero line stands on dot column 14 (the
  // left dots of symbol 7), rows 0 … 99; the flat curves on dot rows 50 and
  // 86, the third dots of lines 12 and 21, columns 0 … 159.
  const std::vector<std::u32string> lines = TranscriptLines(platform::EncodeTranscriptGraph(*drawing.picture));
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t row = 0; row < 25; ++row) {
    ASSERT_EQ(lines[row].size(), 80u);
    for (std::size_t column = 0; column < 80; ++column) {
      const char32_t bits = lines[row][column] - U'\u2800';
      if (column == 7) {
        EXPECT_EQ(bits & 0x47, 0x47u) << "line " << row;
      }
      if (row == 12) {
        EXPECT_EQ(bits & 0x24, 0x24u) << "symbol " << column;
      }
      if (row == 21) {
        EXPECT_EQ(bits & 0x24, 0x24u) << "symbol " << column;
      }
    }
  }
  // The steep curve: every dot column has a lit dot somewhere, and away from
  // the other lines nothing else is lit.
  for (std::size_t column = 0; column < 80; ++column) {
    for (const char32_t mask : {0x47u, 0xB8u}) {
      bool lit = false;
      for (std::size_t row = 0; row < 25; ++row) lit = lit || ((lines[row][column] - U'\u2800') & mask) != 0;
      EXPECT_TRUE(lit) << "dot column " << 2 * column + (mask == 0x47u ? 0 : 1);
    }
  }
  EXPECT_EQ(lines[5][40], U'\u2800');
}

}  // namespace
