// The graphics services: entering and leaving graphics mode with the two
// resource files, the defaults, the drawing calls on the framebuffer, and
// what happens without a driver or without a font.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io.hpp"
#include "platform/raster/driver.hpp"
#include "platform/raster/fonts.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/raster.hpp"
#include "platform/raster/resource_text.hpp"
#include "platform/run_state.hpp"
#include "plot/gfx.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

namespace fs = std::filesystem;

const std::string Resources = ANTI_RESOURCE_DIR;
const std::string FailureLine = "Errore grafico: grafica non inizializzata";

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string ShippedDriver() { return FileText(Resources + "/" + platform::DriverFileName); }
std::string ShippedFont() { return FileText(Resources + "/" + platform::FontFileName); }

using Folder = testing_support::TemporaryFolder;

// Runs `draw` and expects the program to end with exit code 1 after the one
// console line.
void ExpectGraphicsFailure(const std::function<void()>& draw) {
  testing_support::FreshConsole();
  int code = -1;
  try {
    draw();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 1);
  const platform::Screen& screen = platform::Run().screen;
  EXPECT_EQ(testing_support::ScreenText(screen), FailureLine);
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(testing_support::ShownPicture(), nullptr);
}

// The 16 colours of the display driver file, as a person reads them there.
const platform::Palette DriverColours = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

int CountColour(const platform::Image& frame, int colour) {
  int n = 0;
  for (std::uint8_t p : frame.pixels) n += p == colour;
  return n;
}

TEST(Gfx, OpenEntersGraphicsModeOnACleanScreenAndCloseLeavesIt) {
  testing_support::FreshConsole();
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
  const fs::path before = fs::current_path();
  fs::current_path(Resources);
  GfxOpen(9, 2, "");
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
  EXPECT_EQ(CountColour(frame(), 15), 11 + 4);

  GfxFillStyle(1, 3);
  GfxBar(80, 20, 635, 460);
  EXPECT_EQ(frame().At(80, 20), 3);
  EXPECT_EQ(frame().At(635, 460), 3);
  EXPECT_EQ(frame().At(79, 20), 0);
  EXPECT_EQ(frame().At(636, 460), 0);

  GfxColor(12);
  GfxLineStyle(0, 0, 3);
  GfxLine(80, 20, 635, 20);
  for (int y : {19, 20, 21}) EXPECT_EQ(frame().At(357, y), 12) << y;
  EXPECT_EQ(frame().At(357, 18), 0);
  EXPECT_EQ(frame().At(357, 22), 3);
  GfxLine(80, 460, 80, 20);
  for (int x : {79, 80, 81}) EXPECT_EQ(frame().At(x, 240), 12) << x;
  EXPECT_EQ(frame().At(82, 240), 3);

  GfxLineStyle(0, 0, 1);
  GfxColor(14);
  GfxLine(300, 100, 310, 300);
  EXPECT_EQ(frame().At(300, 100), 14);
  EXPECT_EQ(frame().At(310, 300), 14);
  EXPECT_EQ(frame().At(299, 200), 3);
  EXPECT_EQ(frame().At(306, 200), 3);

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
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"GfxColor", [] { GfxColor(12); }},          {"GfxLineStyle", [] { GfxLineStyle(0, 0, 3); }},
      {"GfxFillStyle", [] { GfxFillStyle(1, 3); }}, {"GfxTextStyle", [] { GfxTextStyle(2, 1, 0); }},
      {"GfxTextWidth", [] { GfxTextWidth("0"); }},  {"GfxBar", [] { GfxBar(1, 1, 2, 2); }},
      {"GfxLine", [] { GfxLine(5, 5, 9, 9); }},     {"GfxText", [] { GfxText(80, 470, "0"); }},
      {"GfxLineKind", [] { GfxLineKind(LineKind::Grid); }},
      {"GfxPlotArea", [] { GfxPlotArea(80, 20, 635, 460); }},
  };
  std::uint64_t before = picture->generation;
  for (const auto& [name, call] : calls) {
    call();
    const bool draws = std::string(name) == "GfxBar" || std::string(name) == "GfxLine" || std::string(name) == "GfxText" ||
                       std::string(name) == "GfxPlotArea";
    EXPECT_EQ(picture->generation != before, draws) << name;
    before = picture->generation;
  }
  GfxClose();
  GfxOpen(9, 2, Resources);  // a new graph is a new picture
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
  EXPECT_LE(w, 555);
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
  EXPECT_GT(lit, 200);

  // The vertical caption at (70, 240 - w / 2): upward, centred on row 240, left of the frame.
  testing_support::EraseShownPicture();
  const std::string caption = "valori, (scala 1: 1.000E-01)";
  GfxTextStyle(2, 1, 0);
  const int vw = GfxTextWidth(caption);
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
  };
  for (const auto& entry : calls) {
    SCOPED_TRACE(entry.first);
    const std::function<void()>& call = entry.second;
    ExpectGraphicsFailure([&] {
      GfxOpen(9, 2, empty.path());
      EXPECT_EQ(testing_support::ShownPicture(), nullptr);
      call();
    });
  }
  // Other device kinds and modes are not offered either.
  ExpectGraphicsFailure([] {
    GfxOpen(3, 2, Resources);
    GfxFillStyle(1, 3);
  });
  ExpectGraphicsFailure([] {
    GfxOpen(9, 1, Resources);
    GfxFillStyle(1, 3);
  });
  // The message goes on a line of its own when the cursor stands mid-row.
  testing_support::FreshConsole();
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
  EXPECT_EQ(GfxTextWidth("00"), 12);
  GfxClose();

  fs::remove(folder.path() + "/" + platform::FontFileName);
  GfxOpen(9, 2, folder.path());
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  EXPECT_EQ(GfxTextWidth("00"), 16);  // now the bitmap font
  GfxClose();

  fs::remove(folder.path() + "/" + platform::DriverFileName);
  ExpectGraphicsFailure([&] {
    GfxOpen(9, 2, folder.path());
    GfxFillStyle(1, 3);
  });
}

TEST(Gfx, WithoutAUsableFontTextsUseTheBitmapFontAtSizeOne) {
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
    if (*what != 'm') folder.Write(platform::FontFileName, contents);
    testing_support::FreshConsole();
    GfxOpen(9, 2, folder.path());
    ASSERT_NE(testing_support::ShownPicture(), nullptr);
    for (int direction : {0, 1}) {
      for (int size : {0, 4}) {
        GfxTextStyle(2, static_cast<std::int16_t>(direction), static_cast<std::int16_t>(size));
        EXPECT_EQ(GfxTextWidth(text), 80);  // 8 pixels a character, whatever the size asked
        testing_support::EraseShownPicture();
        GfxColor(12);
        GfxText(100, 50, text);
        const platform::Image frame = testing_support::ShownFrame();
        auto expected = std::make_unique<platform::Image>(platform::FrameImage());
        platform::DrawText(*expected, platform::TextStyle{nullptr, direction, 1}, 100, 50, text, 12);
        EXPECT_EQ(frame.pixels, expected->pixels) << direction << " " << size;
      }
    }
    GfxClose();
  }
}

// What may stand where a resource file is looked for, besides the file.
enum class Stand { File, Nothing, Directory, Fifo, CharDevice, Link, TooLong };

void Place(const Folder& folder, const std::string& name, Stand stand, const std::string& contents) {
  const std::string path = folder.path() + "/" + name;
  switch (stand) {
    case Stand::File: folder.Write(name, contents); break;
    case Stand::Nothing: break;
    case Stand::Directory: fs::create_directory(path); break;
    case Stand::Fifo: EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Stand::CharDevice: fs::create_symlink("/dev/null", path); break;  // as a link to /dev/tty would
    case Stand::Link:
      folder.Write(name + ".real", contents);
      fs::create_symlink(path + ".real", path);
      break;
    case Stand::TooLong: folder.Write(name, contents + std::string(platform::DriverMaxBytes, '#')); break;
  }
}

TEST(ResourceFiles, OnlyARegularFileIsReadAndNothingBlocks) {
  using platform::ResourceProblem;
  const std::pair<Stand, ResourceProblem> cases[] = {
      {Stand::File, ResourceProblem::None},
      {Stand::Link, ResourceProblem::None},  // a link to a regular file is one
      {Stand::Nothing, ResourceProblem::Missing},
      {Stand::Directory, ResourceProblem::NotARegularFile},
      {Stand::Fifo, ResourceProblem::NotARegularFile},  // opening it would wait for a writer
      {Stand::CharDevice, ResourceProblem::NotARegularFile},
      {Stand::TooLong, ResourceProblem::TooLong},
  };
  for (const auto& [stand, problem] : cases) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    Place(folder, platform::DriverFileName, stand, ShippedDriver());
    std::string contents = "left over";
    EXPECT_EQ(platform::ReadResource(folder.path(), platform::DriverFileName, platform::DriverMaxBytes, contents),
              problem);
    EXPECT_EQ(contents, problem == ResourceProblem::None ? ShippedDriver() : "");
  }
  std::string contents;
  EXPECT_EQ(platform::ReadResource("/no/such/folder", platform::DriverFileName, 100, contents),
            ResourceProblem::Missing);
}

TEST(ResourceFiles, ADriverThatIsNoRegularFileKeepsGraphicsModeShut) {
  for (const Stand stand : {Stand::Directory, Stand::Fifo, Stand::CharDevice}) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    Place(folder, platform::DriverFileName, stand, "");
    folder.Write(platform::FontFileName, ShippedFont());
    ExpectGraphicsFailure([&] {
      GfxOpen(9, 2, folder.path());
      GfxFillStyle(1, 3);
    });
  }
}

TEST(ResourceFiles, AFontThatIsNoRegularFileGivesTheBitmapFont) {
  for (const Stand stand : {Stand::Directory, Stand::Fifo, Stand::CharDevice}) {
    SCOPED_TRACE(static_cast<int>(stand));
    Folder folder;
    folder.Write(platform::DriverFileName, ShippedDriver());
    Place(folder, platform::FontFileName, stand, "");
    testing_support::FreshConsole();
    GfxOpen(9, 2, folder.path());
    ASSERT_NE(testing_support::ShownPicture(), nullptr);
    GfxTextStyle(2, 0, 0);
    EXPECT_EQ(GfxTextWidth("00"), 16);  // 8 pixels a character
    GfxClose();
  }
}

std::string DriverEdited(const std::string& from, const std::string& to) {
  std::string text = ShippedDriver();
  if (from.empty()) return text + to;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(DriverFile, ShippedFileDescribesTheStandardMode) {
  platform::DriverInfo driver;
  ASSERT_TRUE(platform::LoadDriver(ShippedDriver(), driver));
  EXPECT_EQ(driver.mode, 2);
  EXPECT_EQ(driver.width, 640);
  EXPECT_EQ(driver.height, 480);
  EXPECT_EQ(driver.colours, 16);
  EXPECT_EQ(driver.palette, DriverColours);

  std::string crlf;
  for (char c : ShippedDriver()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_TRUE(platform::LoadDriver(crlf, driver));
  EXPECT_TRUE(platform::LoadDriver(DriverEdited("end\n", "end"), driver));
  EXPECT_TRUE(platform::LoadDriver(DriverEdited("colour 9 85 85 255", "colour\t9  85 85\t255 "), driver));
}

TEST(DriverFile, MalformedFilesAreRejected) {
  // The shipped file: line 1 the header, 2 and 3 comments, 4 the mode, 5 to
  // 20 the colours 0 to 15, 21 "end". `line` is where the fault is found;
  // `early` says the file ended before "end", after that line.
  const struct {
    const char* what;
    std::string text;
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
    platform::DriverFault fault;
    EXPECT_FALSE(platform::LoadDriver(c.text, driver, &fault)) << c.what;
    EXPECT_EQ(fault.line, c.line) << c.what;
    EXPECT_EQ(fault.early_end, c.early) << c.what;
  }
  EXPECT_EQ(driver.mode, 77);

  const std::string text = ShippedDriver();
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    ASSERT_FALSE(platform::LoadDriver(std::string_view(text).substr(0, length), driver)) << length;
  }
}

TEST(DriverFile, TheProblemSaysWhichFileAndWhy) {
  const struct {
    Stand stand;
    std::string text;
    std::string problem;
  } cases[] = {
      {Stand::File, ShippedDriver(), ""},
      {Stand::Nothing, "", "display driver display.drv: missing"},
      {Stand::Directory, "", "display driver display.drv: not a regular file"},
      {Stand::Fifo, "", "display driver display.drv: not a regular file"},
      {Stand::CharDevice, "", "display driver display.drv: not a regular file"},
      {Stand::TooLong, ShippedDriver(), "display driver display.drv: longer than 4096 bytes"},
      {Stand::File, "", "display driver display.drv: empty"},
      {Stand::File, "# nothing but a comment\n", "display driver display.drv: ends too early, after line 1"},
      {Stand::File, DriverEdited("colour 7 170 170 170", "colour 7 170 256 170"),
       "display driver display.drv: malformed at line 12"},
      {Stand::File, DriverEdited("mode 2 640 480 16", "mode 3 640 480 16"),
       "display driver display.drv: offers mode 3, not mode 2"},
  };
  for (const auto& c : cases) {
    Folder folder;
    Place(folder, platform::DriverFileName, c.stand, c.text);
    EXPECT_EQ(platform::DriverFileProblem(folder.path(), 2), c.problem);
  }
}

TEST(DriverFile, AMalformedDriverKeepsGraphicsModeShut) {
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
      EXPECT_EQ(testing_support::ShownPicture(), nullptr);
      GfxFillStyle(1, 3);
    });
  }
}

}  // namespace
