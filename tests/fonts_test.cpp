// The stroked font file and its loader, the bitmap font, text boxes in both
// directions, and the sizes the graph's texts need.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/fonts.hpp"
#include "platform/raster/framebuffer.hpp"

namespace {

using platform::Font;
using platform::Image;
using platform::TextStyle;

// The file is read in binary so its line endings reach the loader unchanged. A file that can't be
// opened gives an empty text, which LoadFont rejects.
std::string ShippedFontText() {
  std::ifstream file(std::string(ANTI_RESOURCE_DIR) + "/" + platform::FontFileName, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lambda runs on the first call only, and the static pointer keeps the font alive, so the
// address each TextStyle stores stays valid for the whole run. The check is an EXPECT because
// ASSERT needs a function that returns void. A failed load is therefore reported once, by
// whichever test asks first.
const Font& ShippedFont() {
  static const std::unique_ptr<Font> font = [] {
    auto loaded = std::make_unique<Font>();
    EXPECT_TRUE(platform::LoadFont(ShippedFontText(), *loaded));
    return loaded;
  }();
  return *font;
}

TextStyle Stroked(int direction = 0, int scale = 1) { return TextStyle{&ShippedFont(), direction, scale}; }
// The null font pointer is what selects the bitmap font; the tests also read it to label their
// traces.
TextStyle Bitmap(int direction = 0, int scale = 1) { return TextStyle{nullptr, direction, scale}; }

// Since both ends are inclusive, a box of width w that starts at x has its right edge at x + w -
// 1.
struct Box {
  int left, top, right, bottom;  // inclusive
};

// The lit pixels' bounding box; left > right when nothing is lit.
Box LitBox(const Image& frame) {
  // The box starts inside out, so the first lit pixel sets all four edges through min and max, and
  // a frame without lit pixels keeps left above right.
  Box box{platform::FrameWidth, platform::FrameHeight, -1, -1};
  for (int y = 0; y < platform::FrameHeight; ++y) {
    for (int x = 0; x < platform::FrameWidth; ++x) {
      if (frame.At(x, y) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Codes 32 to 126 are 95 characters, the same number the font file announces in its "glyphs 95"
// line.
std::string Printable() {
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  return all;
}

TEST(StrokedFont, ShippedFileLoadsWithEveryPrintableCharacter) {
  const Font& font = ShippedFont();
  EXPECT_EQ(font.grid_width, 5);
  EXPECT_EQ(font.grid_height, 8);
  for (int c = 32; c <= 126; ++c) EXPECT_TRUE(font.glyphs[static_cast<std::size_t>(c)].defined) << c;
  // This loop starts at 33 because the space must be defined but has nothing to draw.
  for (int c = 33; c <= 126; ++c) EXPECT_GT(font.glyphs[static_cast<std::size_t>(c)].stroke_count, 0) << c;
}

TEST(StrokedFont, MetricsAtSizeZero) {
  // Size 0 is scale 1: digits, capitals and most letters advance 6 pixels,
  // ". , : ; ! ' | i l" advance 4; texts are 9 pixels high.
  EXPECT_EQ(platform::TextHeight(Stroked()), 9);
  // The string has 17 characters: ten digits, E, two signs and four brackets, so 17 * 6 = 102
  // pixels.
  EXPECT_EQ(platform::TextWidth(Stroked(), "0123456789E+-()[]"), 17 * 6);
  EXPECT_EQ(platform::TextWidth(Stroked(), ".,:"), 12);
  EXPECT_EQ(platform::TextWidth(Stroked(), "-2.550E-01"), 9 * 6 + 4);
  // Width is measured along the text, so turning it keeps the same 58 pixels: nine characters of 6
  // and a point of 4.
  EXPECT_EQ(platform::TextWidth(Stroked(1), "-2.550E-01"), 58);
  EXPECT_EQ(platform::TextWidth(Stroked(0, 2), "-2.550E-01"), 116);
  // Doubling the scale gives 17 and not 18. The 8 grid steps are scaled and one pixel is added for
  // the last row: 8 * 1 + 1 = 9, 8 * 2 + 1 = 17.
  EXPECT_EQ(platform::TextHeight(Stroked(0, 2)), 17);
  EXPECT_EQ(platform::TextHeight(Bitmap()), 8);
  EXPECT_EQ(platform::TextWidth(Bitmap(), "-2.550E-01"), 80);
  // Two characters of 8 pixels at scale 2 make 32, again along the text although the direction is
  // vertical.
  EXPECT_EQ(platform::TextWidth(Bitmap(1, 2), "ab"), 32);
}

TEST(StrokedFont, TheGraphsTextsFitWhereTheyGo) {
  for (const TextStyle& style : {Stroked(), Bitmap()}) {
    SCOPED_TRACE(style.stroked != nullptr ? "stroked" : "bitmap");
    // A range end: within the 80 pixels left of the frame.
    EXPECT_LE(platform::TextWidth(style, "-2.550E-01"), 80);
    // The bitmap font uses the limit up exactly: 10 characters of 8 pixels are 80, so a range end
    // can't grow by even one character.
    EXPECT_LE(platform::TextWidth(style, "-8.888E+38"), 80);
    // The title with its legend, and the longest one (50 + 18 characters), within the plot width.
    EXPECT_LE(platform::TextWidth(style, "GRAFICO DELLE ANTITRASFORMATE (1:yellow,2:blue)"), 555);
    // In the bitmap font these 68 characters take 544 of the 555 pixels. W is repeated to stand
    // for a wide letter in the stroked font.
    EXPECT_LE(platform::TextWidth(style, std::string(50, 'W') + " (1:yellow,2:blue)"), 555);
    // The captions: 28 characters and the scale; the vertical one within the plot height.
    const std::string caption = std::string(28, 'M') + ", (scala 1:-8.888E+38)";
    // The caption is 28 + 22 = 50 characters, 400 pixels in the bitmap font.
    EXPECT_LE(platform::TextWidth(style, caption), 440);
    // Title at row 10 ends above the frame (row 19); captions at row 470 on the screen.
    EXPECT_LE(10 + platform::TextHeight(style) - 1, 18);
    // The stroked font is the taller one: 470 + 9 - 1 = 478, one row above the last row of the
    // screen.
    EXPECT_LE(470 + platform::TextHeight(style) - 1, 479);
    // The vertical caption at column 70 stays left of the frame.
    EXPECT_LE(70 + platform::TextHeight(style) - 1, 78);
  }
}

TEST(Text, EveryCharacterStaysInsideItsBoxInBothFontsAndDirections) {
  const TextStyle styles[] = {Stroked(0), Stroked(1), Stroked(0, 3), Stroked(1, 2),
                              Bitmap(0),  Bitmap(1),  Bitmap(0, 2),  Bitmap(1, 3)};
  std::vector<std::string> texts;
  for (char c : Printable()) texts.emplace_back(1, c);
  texts.push_back("-2.550E-01");
  texts.push_back("tempo [s], (scala 1: 1.000E-01)");
  texts.push_back("\x85\xF8\x01\xFF");  // codes without a glyph: drawn as '?'
  for (const TextStyle& style : styles) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << (style.stroked ? "stroked" : "bitmap") << " dir " << style.direction
                                      << " scale " << style.scale << " '" << text << "'");
      // Each text gets a new frame, so LitBox measures this text alone.
      auto frame = std::make_unique<Image>(platform::FrameImage());
      const int x = 200, y = 100;
      platform::DrawText(*frame, style, x, y, text, 15);
      const int w = platform::TextWidth(style, text), h = platform::TextHeight(style);
      const Box lit = LitBox(*frame);
      // A space must light nothing, so its box stays inside out. The edge checks below would fail
      // on such a box and are skipped.
      if (text == " ") {
        EXPECT_GT(lit.left, lit.right);
        continue;
      }
      ASSERT_LE(lit.left, lit.right) << "nothing drawn";
      // For vertical text, width and height change places, while x, y stays the top left corner.
      // The stroked "-2.550E-01" at scale 2 has w = 116 and h = 17, so it must stay in columns 200
      // to 216 and rows 100 to 215.
      const Box box = style.direction == 1 ? Box{x, y, x + h - 1, y + w - 1} : Box{x, y, x + w - 1, y + h - 1};
      EXPECT_GE(lit.left, box.left);
      EXPECT_GE(lit.top, box.top);
      EXPECT_LE(lit.right, box.right);
      EXPECT_LE(lit.bottom, box.bottom);
    }
  }
}

// A pixel u along and v down in the horizontal text must appear v to the right and w - 1 - u down
// in the turned one. The start of the text, u = 0, thus falls on the lowest row of the vertical
// box.
TEST(Text, BottomToTopIsTheHorizontalTextTurnedCounterClockwise) {
  const std::string text = "valori, (scala 1: 1.000E-01)";
  for (const TextStyle& base : {Stroked(), Bitmap(), Stroked(0, 2)}) {
    // Only the direction differs between the two styles, so a mismatch can come only from the
    // turning.
    TextStyle vertical = base;
    vertical.direction = 1;
    auto across = std::make_unique<Image>(platform::FrameImage());
    auto up = std::make_unique<Image>(platform::FrameImage());
    platform::DrawText(*across, base, 10, 20, text, 15);
    platform::DrawText(*up, vertical, 300, 30, text, 15);
    const int w = platform::TextWidth(base, text), h = platform::TextHeight(base);
    // This has to stop the test, because the loops below use the one width w for both frames.
    ASSERT_EQ(platform::TextWidth(vertical, text), w);
    int lit = 0;
    for (int u = 0; u < w; ++u) {
      for (int v = 0; v < h; ++v) {
        // u along the text from its start, v down from the tops of the letters.
        ASSERT_EQ(across->At(10 + u, 20 + v), up->At(300 + v, 30 + w - 1 - u)) << u << "," << v;
        lit += across->At(10 + u, 20 + v) != 0;
      }
    }
    // Two blank frames would also agree pixel by pixel, so the text must have lit a fair number of
    // pixels.
    EXPECT_GT(lit, 100);
    // The first character sits at the bottom of the turned box: there are
    // lit pixels within its advance above the box's lowest row.
    int firstCharacter = 0;
    // The text begins with "v", so this is the advance of its first character.
    const int advance = platform::TextWidth(base, "v");
    for (int u = 0; u < advance; ++u) {
      for (int v = 0; v < h; ++v) firstCharacter += up->At(300 + v, 30 + w - 1 - u) != 0;
    }
    EXPECT_GT(firstCharacter, 3);
  }
}

TEST(Text, TextsOffTheScreenAreClipped) {
  auto frame = std::make_unique<Image>(platform::FrameImage());
  platform::DrawText(*frame, Stroked(), -30000, -30000, "0123", 15);
  platform::DrawText(*frame, Stroked(1), 32000, 32000, "0123", 15);
  // At scale 10 a bitmap character is 80 pixels high, so this vertical text covers columns -5 to
  // 74 from row 470 down and is cut at the left and bottom edges. The next one covers rows -70 to
  // 9 from column 630 and is cut at the top and right.
  platform::DrawText(*frame, Bitmap(1, 10), -5, 470, std::string(255, 'W'), 15);
  platform::DrawText(*frame, Bitmap(0, 10), 630, -70, std::string(255, 'W'), 15);
  const Box lit = LitBox(*frame);
  EXPECT_GE(lit.left, 0);
  EXPECT_LE(lit.bottom, 479);
}

TEST(StrokedFont, CrLfLinesCommentsAndBlankLinesAreAccepted) {
  std::string crlf;
  for (char c : ShippedFontText()) {
    // A CR goes in front of each LF, which turns the text into CRLF lines whose content is
    // otherwise the same.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  auto font = std::make_unique<Font>();
  ASSERT_TRUE(platform::LoadFont(crlf, *font));
  EXPECT_EQ(font->glyphs['E'].advance, ShippedFont().glyphs['E'].advance);
  EXPECT_EQ(font->glyphs['E'].stroke_count, ShippedFont().glyphs['E'].stroke_count);

  std::string text = ShippedFontText();
  ASSERT_EQ(text.back(), '\n');
  text.pop_back();  // the last line without its LF
  EXPECT_TRUE(platform::LoadFont(text, *font));
  // Blank lines and comments are accepted before the header and also after "end", where other
  // lines are rejected.
  EXPECT_TRUE(platform::LoadFont("\n  \n# a comment\n" + ShippedFontText() + "\n# after the end\n\t\n", *font));
}

// The shipped file with one line replaced (or, with an empty `from`, with
// `to` appended).
std::string Edited(const std::string& from, const std::string& to) {
  // Only the first occurrence is replaced. If the pattern is absent the test fails with its text,
  // so a change to the shipped file that breaks a case below shows up here.
  std::string text = ShippedFontText();
  if (from.empty()) return text + to;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(StrokedFont, MalformedFilesAreRejected) {
  // This must match the shipped line for the digit 0 character by character: code 48, advance 6,
  // then strokes separated by slashes. The first stroke is a closed outline of nine points, the
  // second a short diagonal.
  const std::string zero = "glyph 48 6 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 / 1,4 3,2";
  // Some cases aim at one check by keeping the others satisfied. The second glyph 49 leaves the
  // count at 95; 4294967297 is 2^32 + 1, which would pass as 1 if it wrapped at 32 bits; the
  // oversized file only gains a comment, which is accepted after "end" when short. The NUL case
  // passes a length because the string would otherwise stop at the NUL.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"header only", "antitrasformate-font 1\n"},
      {"wrong header", Edited("antitrasformate-font 1", "antitrasformate-fonts 1")},
      {"wrong version", Edited("antitrasformate-font 1", "antitrasformate-font 2")},
      {"extra header word", Edited("antitrasformate-font 1", "antitrasformate-font 1 x")},
      {"grid zero", Edited("grid 5 8", "grid 0 8")},
      {"grid too large", Edited("grid 5 8", "grid 5 17")},
      {"grid missing a value", Edited("grid 5 8", "grid 5")},
      {"grid smaller than the points", Edited("grid 5 8", "grid 3 8")},
      {"more glyphs announced", Edited("glyphs 95", "glyphs 96")},
      {"fewer glyphs announced", Edited("glyphs 95", "glyphs 94")},
      {"glyph count huge", Edited("glyphs 95", "glyphs 99999999999999999999")},
      {"glyph count negative", Edited("glyphs 95", "glyphs -95")},
      {"x out of range", Edited(zero, "glyph 48 6 6,0 3,0")},
      {"y out of range", Edited(zero, "glyph 48 6 1,9 3,0")},
      {"negative coordinate", Edited(zero, "glyph 48 6 -1,0 3,0")},
      {"huge coordinate", Edited(zero, "glyph 48 6 4294967297,0 3,0")},
      {"signed coordinate", Edited(zero, "glyph 48 6 +1,0 3,0")},
      {"point without comma", Edited(zero, "glyph 48 6 10 3,0")},
      {"point without y", Edited(zero, "glyph 48 6 1, 3,0")},
      {"point without x", Edited(zero, "glyph 48 6 ,1 3,0")},
      {"point with three values", Edited(zero, "glyph 48 6 1,2,3 3,0")},
      {"empty stroke", Edited(zero, "glyph 48 6 1,0 / / 3,0")},
      {"leading slash", Edited(zero, "glyph 48 6 / 1,0")},
      {"trailing slash", Edited(zero, "glyph 48 6 1,0 /")},
      {"truncated glyph line", Edited(zero, "glyph 48")},
      {"advance too large", Edited(zero, "glyph 48 33 1,0")},
      {"advance missing", Edited(zero, "glyph 48 1,0")},
      {"code below 32", Edited(zero, "glyph 31 6 1,0")},
      {"code above 255", Edited(zero, "glyph 256 6 1,0")},
      {"duplicate code (48 missing)", Edited(zero, "glyph 49 6 1,0")},
      {"unknown keyword", Edited(zero, "glyf 48 6 1,0")},
      {"too many strokes", Edited(zero, "glyph 48 6 0,0 / 0,1 / 0,2 / 0,3 / 0,4 / 0,5 / 0,6 / 0,7 / 1,0 / 1,1 / "
                                        "1,2 / 1,3 / 1,4 / 1,5 / 1,6 / 1,7 / 2,0")},
      {"too many points", Edited(zero, "glyph 48 6" + [] {
                                   std::string points;
                                   // All 49 points belong to a single stroke, so the number of
                                   // strokes can't be the cause of the rejection.
                                   for (int i = 0; i < 49; ++i) points += " 1,1";
                                   return points;
                                 }())},
      {"too many words", Edited(zero, "glyph 48 6" + [] {
                                  std::string words;
                                  for (int i = 0; i < 40; ++i) words += " 1,1 /";
                                  return words + " 1,1";
                                }())},
      {"control byte", Edited(zero, zero + "\x01")},
      {"byte above 126", Edited(zero, zero + " \xC3\xA0")},
      {"NUL byte", Edited(zero, std::string("glyph 48 6 1,0\0 3,0", 20))},
      {"lone CR inside a line", Edited(zero, "glyph 48 6 1,0\r3,0")},
      {"end missing", Edited("end\n", "")},
      {"end with a word", Edited("end\n", "end now\n")},
      {"line after end", Edited("", "glyph 200 6 1,1\n")},
      {"over the size limit", Edited("", "#" + std::string(65536, 'x') + "\n")},
  };
  auto font = std::make_unique<Font>();
  font->grid_width = 77;  // a marker: a rejected file leaves the font alone
  for (const auto& c : cases) {
    // All cases share one font, so a write to the grid width by a rejected load would still be
    // there at the check after the loop.
    EXPECT_FALSE(platform::LoadFont(c.text, *font)) << c.what;
  }
  EXPECT_EQ(font->grid_width, 77);
}

TEST(StrokedFont, EveryTruncationAndManyMutationsAreHandled) {
  const std::string text = ShippedFontText();
  auto font = std::make_unique<Font>();
  // Every prefix that cuts into the file before "end" is complete fails.
  const std::size_t endLine = text.rfind("end");
  // The longest prefix tried stops after "en". One byte more completes the last line without its
  // LF, which is accepted.
  for (std::size_t length = 0; length < endLine + 3; ++length) {
    ASSERT_FALSE(platform::LoadFont(std::string_view(text).substr(0, length), *font)) << length;
  }
  // Bytes changed one at a time: whatever the loader decides, it stays
  // within the text and a loaded font keeps to its grid.
  std::uint32_t seed = 7;
  for (int n = 0; n < 3000; ++n) {
    // The fixed seed makes each run try the same 3000 mutations, so a failure can be repeated. The
    // product is meant to wrap at 32 bits.
    seed = seed * 1664525u + 1013904223u;
    std::string mutated = text;
    // The position skips the four lowest bits, which repeat quickly in such a generator, and the
    // new byte comes from the top eight.
    mutated[(seed >> 4) % mutated.size()] = static_cast<char>(seed >> 24);
    // A changed byte can still leave a valid file, for instance another digit in a coordinate, so
    // loading is allowed and only its result is checked.
    if (platform::LoadFont(mutated, *font)) {
      for (const platform::Glyph& glyph : font->glyphs) {
        ASSERT_LE(glyph.stroke_count, platform::GlyphMaxStrokes);
        for (std::size_t k = 0; k < glyph.stroke_count; ++k) ASSERT_LE(glyph.stroke_end[k], platform::GlyphMaxPoints);
        // Every stored point is checked, including those no stroke uses. The limits come from the
        // loaded font because the mutation may have changed the grid line itself.
        for (const platform::GlyphPoint& p : glyph.points) {
          ASSERT_LE(p.x, font->grid_width);
          ASSERT_LE(p.y, font->grid_height);
        }
      }
    }
  }
}

}  // namespace
