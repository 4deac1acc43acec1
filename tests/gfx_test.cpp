// The graphics services (platform/graphics/gfx.cpp): entering and leaving
// graphics mode with the two resource files, the defaults, the drawing calls
// on the framebuffer, and what happens without a driver or without a font,
// or when something other than a regular file stands for one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io.hpp"
#include "platform/raster/driver.hpp"
#include "platform/raster/fonts.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/raster.hpp"
#include "platform/run_state.hpp"
#include "plot/gfx.hpp"
#include "tests/support/resource_files.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::DriverColours;
using testing_support::DriverEdited;
using testing_support::Place;
using testing_support::ShippedDriver;
using testing_support::ShippedFont;
using testing_support::Stand;

// ANTI_RESOURCE_DIR must be defined as a string literal by the build. The tests pass this path
// both as it stands and with a "/" added, and graphics mode must open either way.
const std::string Resources = ANTI_RESOURCE_DIR;
const std::string FailureLine = "Errore grafico: grafica non inizializzata";

using Folder = testing_support::TemporaryFolder;

// Runs `draw` and expects the program to end with exit code 1 after the one
// console line.
// The run ends with exit code 1, the console's line, and on standard error
// (the exit's reason) why graphics mode could not be entered.
void ExpectGraphicsFailure(const std::function<void()>& draw, const std::string& why) {
  // A fresh console lets the checks below compare the whole screen with one line. Text that a
  // caller put there earlier would be lost, so the mid-row case further down does without this
  // helper.
  testing_support::FreshConsole();
  // If `draw` returns without throwing, the code stays -1 and the reason stays empty, so both
  // checks after the catch fail instead of passing by accident.
  int code = -1;
  std::string reason;
  try {
    draw();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
    reason = exit.why;
  }
  EXPECT_EQ(code, 1);
  // The reason is searched for `why` as a substring, so a caller may pass just the beginning of
  // the message when the rest depends on how the file failed.
  EXPECT_NE(reason.find(why), std::string::npos) << reason;
  const platform::Screen& screen = platform::Run().screen;
  EXPECT_EQ(testing_support::ScreenText(screen), FailureLine);
  // Row 2, column 1 means that the line was ended after it was written, leaving the cursor below
  // it.
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(testing_support::ShownPicture(), nullptr);
}

int CountColour(const platform::Image& frame, int colour) {
  int n = 0;
  // The comparison binds tighter than +=, so each pixel adds 1 or 0.
  for (std::uint8_t p : frame.pixels) n += p == colour;
  return n;
}

TEST(Gfx, OpenEntersGraphicsModeOnACleanScreenAndCloseLeavesIt) {
  testing_support::FreshConsole();
  // The first argument is the device kind and the second the mode; the pair 9 and 2 is the one
  // that the shipped driver opens here.
  GfxOpen(9, 2, Resources);
  const platform::Picture* picture = testing_support::ShownPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(CountColour(testing_support::ShownFrame(), 0), 640 * 480);  // every pixel black
  EXPECT_EQ(picture->palette, DriverColours);
  GfxClose();
  EXPECT_EQ(testing_support::ShownPicture(), nullptr);
  GfxClose();  // a second close changes nothing
  EXPECT_EQ(testing_support::ShownPicture(), nullptr);
}

TEST(Gfx, TheEmptyFolderMeansTheCurrentDirectory) {
  testing_support::FreshConsole();
  // The current directory belongs to the whole process, so it is put back before the test ends;
  // later tests would otherwise run inside the resource folder.
  const fs::path before = fs::current_path();
  fs::current_path(Resources);
  GfxOpen(9, 2, "");
  // Results are stored now and checked after the directory is restored. The width is asked for
  // only if graphics mode was entered, because a graphics call without it throws ProgramExit and
  // would skip the restoring.
  const bool entered = testing_support::ShownPicture() != nullptr;
  const int width = entered ? GfxTextWidth("0") : 0;
  GfxClose();
  fs::current_path(before);
  EXPECT_TRUE(entered);
  EXPECT_EQ(width, 6);  // the stroked font, not the bitmap one
}

TEST(Gfx, DefaultsAndDrawingCalls) {
  testing_support::FreshConsole();
  GfxOpen(9, 2, Resources + "/");
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  // The frame as drawn so far.
  const auto frame = [] { return testing_support::ShownFrame(); };

  GfxLine(10, 10, 20, 10);  // colour 15, one pixel thick
  EXPECT_EQ(frame().At(10, 10), 15);
  EXPECT_EQ(frame().At(20, 10), 15);
  EXPECT_EQ(frame().At(15, 9), 0);
  EXPECT_EQ(frame().At(15, 11), 0);
  GfxBar(30, 30, 31, 31);  // solid fill in colour 15
  // Both ends of a line and both corners of a bar are included: columns 10 to 20 give 11 pixels
  // and the 2 by 2 bar gives 4. The two shapes don't touch, so the counts simply add up.
  EXPECT_EQ(CountColour(frame(), 15), 11 + 4);

  GfxFillStyle(1, 3);
  // The corners are inclusive here too: columns 80 and 635 take the fill colour while their outer
  // neighbours 79 and 636 stay black.
  GfxBar(80, 20, 635, 460);
  EXPECT_EQ(frame().At(80, 20), 3);
  EXPECT_EQ(frame().At(635, 460), 3);
  EXPECT_EQ(frame().At(79, 20), 0);
  EXPECT_EQ(frame().At(636, 460), 0);

  GfxColor(12);
  GfxLineStyle(0, 0, 3);
  // Thickness 3 puts one row on each side of row 20. Row 19 lies above the bar and row 21 inside
  // it, so the untouched neighbours differ: row 18 is still black and row 22 still has fill colour
  // 3.
  GfxLine(80, 20, 635, 20);
  for (int y : {19, 20, 21}) EXPECT_EQ(frame().At(357, y), 12) << y;
  EXPECT_EQ(frame().At(357, 18), 0);
  EXPECT_EQ(frame().At(357, 22), 3);
  // Drawn from bottom to top, the line must thicken just the same, over columns 79 to 81.
  GfxLine(80, 460, 80, 20);
  for (int x : {79, 80, 81}) EXPECT_EQ(frame().At(x, 240), 12) << x;
  EXPECT_EQ(frame().At(82, 240), 3);

  GfxLineStyle(0, 0, 1);
  GfxColor(14);
  // Over 200 rows the line moves 10 columns, so at row 200 it is halfway, near column 305. Column
  // 306 keeping the fill colour shows that the thickness is back to one pixel.
  GfxLine(300, 100, 310, 300);
  EXPECT_EQ(frame().At(300, 100), 14);
  EXPECT_EQ(frame().At(310, 300), 14);
  EXPECT_EQ(frame().At(299, 200), 3);
  EXPECT_EQ(frame().At(306, 200), 3);

  // 9 + 16 = 25, which leaves 9. The line that follows starts and ends at the same point and must
  // still paint that one pixel.
  GfxColor(9 + 16);  // colours are taken modulo 16
  GfxLine(400, 400, 400, 400);
  EXPECT_EQ(frame().At(400, 400), 9);

  GfxClose();
}

TEST(Gfx, EveryDrawingCallGivesThePictureANewGeneration) {
  // The display compares generations, not pixels, to know whether what it
  // shows is still the picture: every call that draws changes it, and only
  // those.
  testing_support::FreshConsole();
  GfxOpen(9, 2, Resources);
  const platform::Picture* picture = testing_support::ShownPicture();
  ASSERT_NE(picture, nullptr);
  // The order matters: the entries run one after another on the same open picture, and
  // GfxCaptionSpacing needs the text drawn by GfxText before it.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"GfxColor", [] { GfxColor(12); }},          {"GfxLineStyle", [] { GfxLineStyle(0, 0, 3); }},
      {"GfxFillStyle", [] { GfxFillStyle(1, 3); }}, {"GfxTextStyle", [] { GfxTextStyle(2, 1, 0); }},
      {"GfxTextWidth", [] { GfxTextWidth("0"); }},  {"GfxBar", [] { GfxBar(1, 1, 2, 2); }},
      {"GfxLine", [] { GfxLine(5, 5, 9, 9); }},     {"GfxText", [] { GfxText(80, 470, "0"); }},
      {"GfxLineKind", [] { GfxLineKind(LineKind::Grid); }},
      {"GfxPlotArea", [] { GfxPlotArea(80, 20, 635, 460); }},
      // After a text (GfxText above), the spacing its caption shows.
      {"GfxCaptionSpacing", [] { GfxCaptionSpacing(0.5); }},
  };
  std::uint64_t before = picture->generation;
  for (const auto& [name, call] : calls) {
    call();
    // The names are C strings, so they are turned into std::string to compare characters rather
    // than pointers. A new drawing call in the table must be added here as well.
    const bool draws = std::string(name) == "GfxBar" || std::string(name) == "GfxLine" || std::string(name) == "GfxText" ||
                       std::string(name) == "GfxPlotArea" || std::string(name) == "GfxCaptionSpacing";
    // The check is for a difference, not for a step of one, so a call may advance the generation
    // by more than one.
    EXPECT_EQ(picture->generation != before, draws) << name;
    before = picture->generation;
  }
  GfxClose();
  GfxOpen(9, 2, Resources);  // a new graph is a new picture
  // The picture is fetched again because none was shown after the close. `before` still holds the
  // last generation of the closed graph, which the new one must not repeat.
  EXPECT_NE(testing_support::ShownPicture()->generation, before);
  GfxClose();
}

TEST(Gfx, TextsStandInsideTheBoxTheirWidthAndHeightGive) {
  testing_support::FreshConsole();
  GfxOpen(9, 2, Resources);
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  const std::string title = "GRAFICO DELLE ANTITRASFORMATE (1:yellow,2:blue)";

  GfxColor(15);
  GfxTextStyle(2, 0, 0);
  const int w = GfxTextWidth(title);
  // 555 is the width of the plot area, 635 - 80.
  EXPECT_LE(w, 555);
  // The title is centred on 357.5, midway between columns 80 and 635; adding 0.5 before the cast
  // rounds to the nearest column. A width of 282, for example, gives 357.5 - 141 + 0.5 = 217.
  const int x = static_cast<int>(357.5 - w / 2.0 + 0.5);
  GfxText(static_cast<std::int16_t>(x), 10, title);
  platform::Image frame = testing_support::ShownFrame();
  int lit = 0;
  for (int py = 0; py < platform::FrameHeight; ++py) {
    for (int px = 0; px < platform::FrameWidth; ++px) {
      if (frame.At(px, py) == 0) continue;
      ++lit;
      EXPECT_TRUE(px >= x && px < x + w && py >= 10 && py < 10 + 9) << px << "," << py;
    }
  }
  // The loop checks lit pixels alone, so a blank frame would pass it; this count makes sure that
  // the title was drawn.
  EXPECT_GT(lit, 200);

  // The vertical caption at (70, 240 - w / 2): upward, centred on row 240, left of the frame.
  testing_support::EraseShownPicture();
  const std::string caption = "valori, (scala 1: 1.000E-01)";
  GfxTextStyle(2, 1, 0);
  const int vw = GfxTextWidth(caption);
  // For upward text the width runs along the rows. A width of 168, for example, gives 240 - 84 +
  // 0.5 = 156.5, cut to 156, and the box covers rows 156 to 323. Its height becomes the 9 columns
  // 70 to 78.
  const int top = static_cast<int>(240 - vw / 2.0 + 0.5);
  GfxText(70, static_cast<std::int16_t>(top), caption);
  frame = testing_support::ShownFrame();
  for (int py = 0; py < platform::FrameHeight; ++py) {
    for (int px = 0; px < platform::FrameWidth; ++px) {
      if (frame.At(px, py) == 0) continue;
      EXPECT_TRUE(px >= 70 && px <= 78 && py >= top && py < top + vw) << px << "," << py;
    }
  }
  GfxClose();
}

TEST(Gfx, WithoutADriverTheFirstDrawingCallEndsTheProgram) {
  Folder empty;
  // Style settings and the width query are listed beside the calls that paint, since each must end
  // the program when it comes first.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"GfxFillStyle", [] { GfxFillStyle(1, 3); }},
      {"GfxBar", [] { GfxBar(80, 20, 635, 460); }},
      {"GfxColor", [] { GfxColor(12); }},
      {"GfxLineStyle", [] { GfxLineStyle(0, 0, 3); }},
      {"GfxLine", [] { GfxLine(80, 20, 635, 20); }},
      {"GfxTextStyle", [] { GfxTextStyle(2, 0, 0); }},
      {"GfxTextWidth", [] { GfxTextWidth("0"); }},
      {"GfxText", [] { GfxText(80, 470, "0"); }},
      {"GfxLineKind", [] { GfxLineKind(LineKind::Frame); }},
      {"GfxPlotArea", [] { GfxPlotArea(80, 20, 635, 460); }},
      {"GfxCaptionSpacing", [] { GfxCaptionSpacing(0.5); }},
  };
  for (const auto& entry : calls) {
    SCOPED_TRACE(entry.first);
    const std::function<void()>& call = entry.second;
    // Capturing by reference works because the helper runs the lambda before it returns, while
    // `empty` and `call` still exist.
    ExpectGraphicsFailure([&] {
      GfxOpen(9, 2, empty.path());
      // GfxOpen itself returns normally without a driver; the failure is put off until the first
      // call that follows.
      EXPECT_EQ(testing_support::ShownPicture(), nullptr);
      call();
    }, "il driver grafico display.drv manca");
  }
  // Other device kinds and modes are not offered either.
  ExpectGraphicsFailure([] {
    // In the expected text, \xc3\xa8 is the UTF-8 form of è. The space after it also ends the hex
    // escape, which would otherwise swallow any hex digit that came next.
    GfxOpen(3, 2, Resources);
    GfxFillStyle(1, 3);
  }, "il dispositivo grafico 3 non \xc3\xa8 offerto");
  ExpectGraphicsFailure([] {
    GfxOpen(9, 1, Resources);
    GfxFillStyle(1, 3);
  }, "il driver grafico display.drv offre il modo 2, non il modo 1");
  // The message goes on a line of its own when the cursor stands mid-row.
  testing_support::FreshConsole();
  // The text leaves the cursor in the middle of row 1. This case catches the exit itself, because
  // ExpectGraphicsFailure would start with a fresh console and wipe the text.
  platform::PutText(platform::Run().screen, "Attendi prego ...");
  GfxOpen(9, 2, empty.path());
  EXPECT_THROW(GfxBar(0, 0, 1, 1), platform::ProgramExit);
  EXPECT_EQ(testing_support::RowString(platform::Run().screen, 1), "Attendi prego ...");
  EXPECT_EQ(testing_support::RowString(platform::Run().screen, 2), FailureLine);
}

TEST(Gfx, EveryOpenReadsTheFilesAgain) {
  Folder folder;
  folder.Write(platform::DriverFileName, ShippedDriver());
  folder.Write(platform::FontFileName, ShippedFont());
  testing_support::FreshConsole();
  GfxOpen(9, 2, folder.path());
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  // Two characters at 6 pixels each show the stroked font; the bitmap font used after the removal
  // gives 2 * 8 = 16.
  EXPECT_EQ(GfxTextWidth("00"), 12);
  GfxClose();

  fs::remove(folder.path() + "/" + platform::FontFileName);
  GfxOpen(9, 2, folder.path());
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  EXPECT_EQ(GfxTextWidth("00"), 16);  // now the bitmap font
  GfxClose();

  // The driver gone since start-up: the run ends saying so.
  fs::remove(folder.path() + "/" + platform::DriverFileName);
  ExpectGraphicsFailure([&] {
    GfxOpen(9, 2, folder.path());
    GfxFillStyle(1, 3);
  }, "il driver grafico display.drv manca");
}

TEST(Gfx, WithoutAUsableFontTextsUseTheBitmapFontAtSizeOne) {
  // The garbage case gives its length, 10, because it contains zero bytes and a plain C string
  // would stop at the first. Its literal is split after \x7F because the E that follows is itself
  // a hex digit.
  const std::vector<std::pair<const char*, std::string>> fonts = {
      {"missing", ""},
      {"truncated", ShippedFont().substr(0, 1000)},
      {"wrong version", "antitrasformate-font 9\n" + ShippedFont().substr(ShippedFont().find('\n') + 1)},
      {"garbage", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10)},
  };
  const std::string text = "-2.550E-01";
  for (const auto& [what, contents] : fonts) {
    SCOPED_TRACE(what);
    Folder folder;
    folder.Write(platform::DriverFileName, ShippedDriver());
    // The first letter of the name marks the case without a file, so no other case may have a name
    // starting with 'm'.
    if (*what != 'm') folder.Write(platform::FontFileName, contents);
    testing_support::FreshConsole();
    GfxOpen(9, 2, folder.path());
    ASSERT_NE(testing_support::ShownPicture(), nullptr);
    for (int direction : {0, 1}) {
      for (int size : {0, 4}) {
        GfxTextStyle(2, static_cast<std::int16_t>(direction), static_cast<std::int16_t>(size));
        EXPECT_EQ(GfxTextWidth(text), 80);  // 8 pixels a character, whatever the size asked
        // All four combinations draw at the same place, so the previous text must go before the
        // pixels are compared.
        testing_support::EraseShownPicture();
        GfxColor(12);
        GfxText(100, 50, text);
        const platform::Image frame = testing_support::ShownFrame();
        auto expected = std::make_unique<platform::Image>(platform::FrameImage());
        // The expected picture is drawn straight through the raster code with no font and size 1,
        // so a request for size 4 must give exactly the size 1 pixels.
        platform::DrawText(*expected, platform::TextStyle{nullptr, direction, 1}, 100, 50, text, 12);
        EXPECT_EQ(frame.pixels, expected->pixels) << direction << " " << size;
      }
    }
    GfxClose();
  }
}

TEST(ResourceFiles, ADriverThatIsNoRegularFileKeepsGraphicsModeShut) {
  // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain
  // blocking open would hang the test rather than fail it.
  for (const Stand stand : {Stand::Directory, Stand::Fifo, Stand::CharDevice}) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    Place(folder, platform::DriverFileName, stand, "");
    // With a good font in place, the driver alone can be what keeps graphics mode shut.
    folder.Write(platform::FontFileName, ShippedFont());
    ExpectGraphicsFailure([&] {
      GfxOpen(9, 2, folder.path());
      GfxFillStyle(1, 3);
    }, "il driver grafico display.drv ");
  }
}

TEST(ResourceFiles, AFontThatIsNoRegularFileGivesTheBitmapFont) {
  for (const Stand stand : {Stand::Directory, Stand::Fifo, Stand::CharDevice}) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    folder.Write(platform::DriverFileName, ShippedDriver());
    // The driver is good this time, so graphics mode must open and just the font falls back.
    Place(folder, platform::FontFileName, stand, "");
    testing_support::FreshConsole();
    GfxOpen(9, 2, folder.path());
    ASSERT_NE(testing_support::ShownPicture(), nullptr);
    GfxTextStyle(2, 0, 0);
    EXPECT_EQ(GfxTextWidth("00"), 16);  // 8 pixels a character
    GfxClose();
  }
}

TEST(DriverFile, AMalformedDriverKeepsGraphicsModeShut) {
  // The cases are an empty file, a first line with nothing after it, a colour line one value
  // short, and 4097 '#' characters.
  const std::vector<std::string> broken = {
      "", "antitrasformate-display 1\n", DriverEdited("colour 15 255 255 255", "colour 15 255 255"),
      std::string(4096 + 1, '#'),
  };
  for (const std::string& contents : broken) {
    Folder folder;
    folder.Write(platform::DriverFileName, contents);
    folder.Write(platform::FontFileName, ShippedFont());
    ExpectGraphicsFailure([&] {
      GfxOpen(9, 2, folder.path());
      // A malformed driver behaves like a missing one: the open returns with no picture, and the
      // fill style call after it ends the program.
      EXPECT_EQ(testing_support::ShownPicture(), nullptr);
      GfxFillStyle(1, 3);
    }, "il driver grafico display.drv ");
  }
}

}  // namespace
