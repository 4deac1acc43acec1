// The display driver file (platform/raster/driver.cpp): the shipped one
// describes the standard mode and its palette, every malformed file is
// refused with the line where the fault is found, and the problem a person
// is told says which file and why. What graphics mode does without a usable
// driver is the graphics services' (gfx_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/raster/driver.hpp"
#include "tests/support/resource_files.hpp"
#include "tests/support/resource_folder.hpp"

namespace {

using testing_support::DriverColours;
using testing_support::DriverEdited;
using testing_support::Place;
using testing_support::ShippedDriver;
using testing_support::Stand;

using Folder = testing_support::TemporaryFolder;

// The first load is an ASSERT because the field checks after it mean nothing if the file was
// refused.
TEST(DriverFile, ShippedFileDescribesTheStandardMode) {
  platform::DriverInfo driver;
  ASSERT_TRUE(platform::LoadDriver(ShippedDriver(), driver));
  EXPECT_EQ(driver.mode, 2);
  EXPECT_EQ(driver.width, 640);
  EXPECT_EQ(driver.height, 480);
  EXPECT_EQ(driver.colours, 16);
  EXPECT_EQ(driver.palette, DriverColours);

  // Puts a carriage return before each newline, so "end\n" becomes "end\r\n": a driver file with
  // either kind of line ending must load.
  std::string crlf;
  for (char c : ShippedDriver()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_TRUE(platform::LoadDriver(crlf, driver));
  // The last line may lack its newline. The loop over cut texts in the next test depends on this
  // when it chooses where to stop.
  EXPECT_TRUE(platform::LoadDriver(DriverEdited("end\n", "end"), driver));
  // Tabs, runs of blanks and a blank at the end of the line are accepted between and after the
  // numbers.
  EXPECT_TRUE(platform::LoadDriver(DriverEdited("colour 9 85 85 255", "colour\t9  85 85\t255 "), driver));
}

TEST(DriverFile, MalformedFilesAreRejected) {
  // The shipped file: line 1 the header, 2 and 3 comments, 4 the mode, 5 to
  // 20 the colours 0 to 15, 21 "end". `line` is where the fault is found;
  // `early` says the file ended before "end", after that line.
  const struct {
    const char* what;
    // A std::string, so that it can hold a NUL byte. That case gives the length, 19 (10
    // characters, the NUL, 8 more), because a plain literal would be cut at the NUL.
    std::string text;
    // 0 when the text is refused before any line counts, as for the empty and the oversized one.
    int line;
    bool early;
  } cases[] = {
      {"empty", "", 0, true},
      {"wrong header", DriverEdited("antitrasformate-display 1", "antitrasformate-font 1"), 1, false},
      {"wrong version", DriverEdited("antitrasformate-display 1", "antitrasformate-display 2"), 1, false},
      {"mode missing", DriverEdited("mode 2 640 480 16\n", ""), 4, false},
      {"other size", DriverEdited("mode 2 640 480 16", "mode 2 640 350 16"), 4, false},
      {"other colour count", DriverEdited("mode 2 640 480 16", "mode 2 640 480 256"), 4, false},
      {"mode truncated", DriverEdited("mode 2 640 480 16", "mode 2 640 480"), 4, false},
      {"mode number huge", DriverEdited("mode 2 640 480 16", "mode 99999999999999999999 640 480 16"), 4, false},
      {"colour missing", DriverEdited("colour 7 170 170 170\n", ""), 12, false},
      {"colour repeated", DriverEdited("colour 7 170 170 170", "colour 6 170 170 170"), 12, false},
      {"colours out of order", DriverEdited("colour 1 0 0 170\ncolour 2 0 170 0", "colour 2 0 170 0\ncolour 1 0 0 170"), 6, false},
      {"colour index 16", DriverEdited("end\n", "colour 16 1 1 1\nend\n"), 21, false},
      {"component 256", DriverEdited("colour 7 170 170 170", "colour 7 170 256 170"), 12, false},
      {"negative component", DriverEdited("colour 7 170 170 170", "colour 7 170 -1 170"), 12, false},
      {"component not a number", DriverEdited("colour 7 170 170 170", "colour 7 170 0x10 170"), 12, false},
      {"colour line truncated", DriverEdited("colour 7 170 170 170", "colour 7 170 170"), 12, false},
      {"colour line with an extra word", DriverEdited("colour 7 170 170 170", "colour 7 170 170 170 0"), 12, false},
      {"end missing", DriverEdited("end\n", ""), 20, true},
      {"line after end", DriverEdited("", "colour 0 0 0 0\n"), 22, false},
      {"control byte", DriverEdited("colour 3 0 170 170", "colour 3 0 170\x1B 170"), 8, false},
      {"byte above 126", DriverEdited("colour 3 0 170 170", "colour 3 0 170 170 \xE0"), 8, false},
      {"NUL byte", DriverEdited("colour 3 0 170 170", std::string("colour 3 0\0 170 170", 19)), 8, false},
      {"header only", "antitrasformate-display 1\n", 1, true},
      {"over the size limit", DriverEdited("", "#" + std::string(4096, 'x') + "\n"), 0, true},
  };
  platform::DriverInfo driver;
  driver.mode = 77;  // a marker: a rejected file leaves the result alone
  for (const auto& c : cases) {
    // New for each case, so that a line left by the case before cannot pass for this one's.
    platform::DriverFault fault;
    EXPECT_FALSE(platform::LoadDriver(c.text, driver, &fault)) << c.what;
    EXPECT_EQ(fault.line, c.line) << c.what;
    EXPECT_EQ(fault.early_end, c.early) << c.what;
  }
  // One check serves all the cases, as they share the result. Many of them fail only after a good
  // mode line, so a loader that filled the result while reading would leave 2 here.
  EXPECT_EQ(driver.mode, 77);

  const std::string text = ShippedDriver();
  // Tries each beginning of the file, from nothing up to "en". A cut can leave a well-formed line,
  // such as "colour 7 170 170 17", and then only the missing "end" gives it away. The bound leaves
  // out the text that lacks just its final newline, since that one loads.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    ASSERT_FALSE(platform::LoadDriver(std::string_view(text).substr(0, length), driver)) << length;
  }
}

TEST(DriverFile, TheProblemSaysWhichFileAndWhy) {
  const struct {
    Stand stand;
    std::string text;
    // The whole sentence, compared exactly; empty when the driver can be used.
    std::string problem;
  } cases[] = {
      {Stand::File, ShippedDriver(), ""},
      {Stand::Nothing, "", "il driver grafico display.drv manca"},
      {Stand::Directory, "", "il driver grafico display.drv non \u00e8 un file regolare"},
      {Stand::Fifo, "", "il driver grafico display.drv non \u00e8 un file regolare"},
      {Stand::CharDevice, "", "il driver grafico display.drv non \u00e8 un file regolare"},
      {Stand::TooLong, ShippedDriver(), "il driver grafico display.drv supera i 4096 byte"},
      {Stand::Loop, "",
       "il driver grafico display.drv non si pu\u00f2 leggere: troppi livelli di collegamenti simbolici"},
      {Stand::File, "", "il driver grafico display.drv \u00e8 vuoto"},
      {Stand::File, "# nothing but a comment\n", "il driver grafico display.drv finisce troppo presto, dopo la riga 1"},
      {Stand::File, DriverEdited("colour 7 170 170 170", "colour 7 170 256 170"),
       "il driver grafico display.drv ha un errore alla riga 12"},
      {Stand::File, DriverEdited("mode 2 640 480 16", "mode 3 640 480 16"),
       "il driver grafico display.drv offre il modo 3, non il modo 2"},
  };
  for (const auto& c : cases) {
    // A folder for each case: the second expects no file, right after the first has put a good one
    // in place.
    Folder folder;
    Place(folder, platform::DriverFileName, c.stand, c.text);
    EXPECT_EQ(platform::DriverFileProblem(folder.path(), 2), c.problem);
  }
}

}  // namespace
