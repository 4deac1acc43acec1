// The session's plain text (platform/cells/transcript.cpp): a page for each
// screen, its rows without trailing blanks, in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/cells/transcript.hpp"
#include "platform/text/screen.hpp"
#include "tests/support/cleared_screen.hpp"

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

}  // namespace
