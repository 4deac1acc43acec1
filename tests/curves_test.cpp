// Pixel tests of the one- and two-curve graphs: the framebuffer as it stood
// while the graph waited for Enter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "plot/curves.hpp"
#include "plot/gfx.hpp"
#include "plot/grid.hpp"
#include "plot/ranges.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Image;

constexpr int Black = 0, Cyan = 3, Magenta = 5, LightBlue = 9, LightRed = 12, Yellow = 14, White = 15;
constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

const std::string OneTitle = "GRAFICO DELLA ANTITRASFORMATA";
const std::string TwoTitle = "GRAFICO DELLE ANTITRASFORMATE";
const std::string XCaption = "tempo [s]";
const std::string YCaption = "valori";
// Near the top left corner of the plot area, 100 pixels wide.
const std::string OutOfScaleText = "valori fuori scala";

using testing_support::InResourceFolder;

SampleArray Filled(Real v) {
  SampleArray a;
  a.fill(v);
  return a;
}

// Entries 0 … n - 1 from first to last (both exact), the rest 0.
SampleArray Ramp(Real first, Real last, int n = SampleCount) {
  SampleArray a = Filled(0);
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = first + (last - first) * i / (n - 1);
  a[static_cast<std::size_t>(n - 1)] = last;
  return a;
}

const SampleArray& Times() {
  static const SampleArray times = Ramp(0, 2.55);
  return times;
}

// The column of instant i of Times() (time axis -0.255 ... 2.55): 80 + 555
// (i + 20) / 220 = 80 + 111 (i + 20) / 44, rounded with halves up, worked
// out in integers.
int TimeColumn(int i) { return 80 + (2 * 111 * (i + 20) + 44) / 88; }

// The graph as shown. Valid until the next graph is drawn.
const Image& CheckShown(testing_support::ScriptedIo& io) {
  static const Image none = platform::FrameImage();
  EXPECT_EQ(io.graphs.size(), 1u) << "one graph, shown while the wait read one line";
  EXPECT_EQ(testing_support::ShownPicture(), nullptr) << "back in text mode";
  EXPECT_FALSE(io.exhausted) << "the wait took exactly the typed line";
  return io.graphs.empty() ? none : io.graphs[0];
}

const Image& ShowOne(const SampleArray& times, const SampleArray& values, std::int16_t n = SampleCount,
                           const std::string& title = OneTitle, const std::string& typed = "") {
  auto& io = testing_support::FreshConsole();
  io.TypeLine(typed);
  {
    InResourceFolder folder;
    PlotOneCurve(times, values, n, title, XCaption, YCaption);
  }
  return CheckShown(io);
}

const Image& ShowTwo(const SampleArray& times, const SampleArray& values1, const SampleArray& values2,
                           std::int16_t n = SampleCount) {
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  {
    InResourceFolder folder;
    PlotTwoCurves(times, values1, values2, n, TwoTitle, XCaption, YCaption);
  }
  return CheckShown(io);
}

// Columns of row y, from x1 to x2, in the colour.
std::vector<int> ColumnsIn(const Image& f, int y, int x1, int x2, int colour) {
  std::vector<int> columns;
  for (int x = x1; x <= x2; ++x)
    if (f.At(x, y) == colour) columns.push_back(x);
  return columns;
}

// Rows of column x, from y1 to y2, in the colour.
std::vector<int> RowsIn(const Image& f, int x, int y1, int y2, int colour) {
  std::vector<int> rows;
  for (int y = y1; y <= y2; ++y)
    if (f.At(x, y) == colour) rows.push_back(y);
  return rows;
}

int CountIn(const Image& f, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += f.At(x, y) == colour;
  return count;
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The inside of the frame, clear of its 3-pixel lines.
constexpr int InLeft = 82, InTop = 22, InRight = 633, InBottom = 458;

// A text as the graphics layer draws it on an empty screen: the pixels it
// inks.
struct TextInk {
  std::vector<std::pair<int, int>> pixels;
};

TextInk InkOf(std::int16_t direction, std::int16_t x, std::int16_t y, const std::string& text) {
  TextInk ink;
  InResourceFolder folder;
  GfxOpen(9, 2, "");
  GfxColor(White);
  GfxTextStyle(2, direction, 0);
  GfxText(x, y, text);
  EXPECT_NE(testing_support::ShownPicture(), nullptr);
  const Image frame = testing_support::ShownFrame();
  for (int py = 0; py < platform::FrameHeight; ++py)
    for (int px = 0; px < platform::FrameWidth; ++px)
      if (frame.At(px, py) != Black) ink.pixels.emplace_back(px, py);
  GfxClose();
  return ink;
}

// The text stands at (x, y) in the colour, every pixel of it shown, and
// inside the box [x1, x2] x [y1, y2].
void ExpectText(const Image& f, std::int16_t direction, std::int16_t x, std::int16_t y,
                const std::string& text, int colour, int x1, int y1, int x2, int y2) {
  const TextInk ink = InkOf(direction, x, y, text);
  ASSERT_FALSE(ink.pixels.empty()) << text;
  int wrong = 0, outside = 0;
  for (const auto& [px, py] : ink.pixels) {
    wrong += f.At(px, py) != colour;
    outside += px < x1 || px > x2 || py < y1 || py > y2;
  }
  EXPECT_EQ(wrong, 0) << '"' << text << "\" at (" << x << ", " << y << ")";
  EXPECT_EQ(outside, 0) << '"' << text << "\" outside [" << x1 << ", " << x2 << "] x [" << y1 << ", " << y2 << "]";
}

// Tall enough for the font; the title has rows 10 … 18 above the frame.
constexpr int TextRows = 9;

// ---------------------------------------------------------------------------

TEST(PlotOneCurve, TimeGridTo2_55AndSamplesTo4_25) {
  const SampleArray values = Ramp(0, 4.25);
  const Image& f = ShowOne(Times(), values);

  // Time grid 0 … 2.55 s: XStep 0.1, lines at 0.1 … 2.5 and -0.1, -0.2,
  // 1 pixel wide, in a row free of horizontal lines.
  const std::vector<int> vertical = {91,  111, 150, 170, 190, 210, 229, 249, 269, 289, 309, 328, 348, 368,
                                     388, 407, 427, 447, 467, 487, 506, 526, 546, 566, 586, 605, 625};
  EXPECT_EQ(ColumnsIn(f, 300, InLeft, InRight, LightRed), vertical);

  // Samples 0 … 4.25: YStep 0.1, 42 lines above zero, 4 below.
  const std::vector<int> horizontal = Sorted(
      {411, 401, 392, 382, 373, 364, 354, 345, 335, 326, 316, 307, 298, 288, 279, 269,
       260, 251, 241, 232, 222, 213, 204, 194, 185, 175, 166, 156, 147, 138, 128, 119,
       109, 100, 91,  81,  72,  62,  53,  44,  34,  25,  429, 439, 448, 458});
  EXPECT_EQ(RowsIn(f, 400, InTop, InBottom, LightRed), horizontal);

  // Zero lines, 3 pixels: column 130, row 420.
  EXPECT_EQ(ColumnsIn(f, 300, 126, 134, Magenta), (std::vector<int>{129, 130, 131}));
  EXPECT_EQ(RowsIn(f, 400, 416, 424, Magenta), (std::vector<int>{419, 420, 421}));
  EXPECT_EQ(f.At(128, 300), Cyan);
  EXPECT_EQ(f.At(132, 300), Cyan);
  // The grid comes after the zero lines and crosses them in light red.
  for (int d = -1; d <= 1; ++d) {
    EXPECT_EQ(f.At(130 + d, 298), LightRed);
    EXPECT_EQ(f.At(388, 420 + d), LightRed);
  }

  // The frame, 3 pixels, with black outside and cyan inside.
  for (int x : {300, 600}) {
    EXPECT_EQ(RowsIn(f, x, 17, 23, LightRed), (std::vector<int>{19, 20, 21})) << x;
    EXPECT_EQ(RowsIn(f, x, 459, 463, LightRed), (std::vector<int>{459, 460, 461})) << x;
    EXPECT_EQ(f.At(x, 18), Black);
    EXPECT_EQ(f.At(x, 462), Black);
  }
  EXPECT_EQ(ColumnsIn(f, 300, 631, 639, LightRed), (std::vector<int>{634, 635, 636}));
  EXPECT_EQ(ColumnsIn(f, 300, 79, 84, LightRed), (std::vector<int>{79, 80, 81}));
  EXPECT_EQ(f.At(637, 300), Black);
  EXPECT_EQ(f.At(82, 300), Cyan);
  EXPECT_EQ(f.At(633, 300), Cyan);

  // The curve starts on the zero lines and ends at the top right corner;
  // every sample's pixel is yellow: sample i, 4.25 i / 200 on the axis
  // -0.425 ... 4.25, lies at row 460 - 400 (i / 200 + 0.1) = 420 - 2 i.
  EXPECT_EQ(f.At(130, 420), Yellow);
  EXPECT_EQ(f.At(635, 20), Yellow);
  for (int i = 0; i < SampleCount; ++i) EXPECT_EQ(f.At(TimeColumn(i), 420 - 2 * i), Yellow) << "sample " << i;

  // Inside the frame only the background, zero lines, grid and curve; and
  // mostly background. Nothing white (no out-of-scale note).
  const int inside = (InRight - InLeft + 1) * (InBottom - InTop + 1);
  const int cyan = CountIn(f, InLeft, InTop, InRight, InBottom, Cyan);
  const int others = CountIn(f, InLeft, InTop, InRight, InBottom, Magenta) +
                     CountIn(f, InLeft, InTop, InRight, InBottom, LightRed) +
                     CountIn(f, InLeft, InTop, InRight, InBottom, Yellow);
  EXPECT_GT(cyan, inside * 8 / 10);
  EXPECT_EQ(cyan + others, inside);
  // The 0 beside the origin is the only text inside the frame.
  EXPECT_EQ(CountIn(f, InLeft, InTop, InRight, InBottom, White), 0);
}

TEST(PlotOneCurve, NoGridLineAtAMultipleEqualToARangeEnd) {
  // Instants -10 ... 45 and samples 20 up to 45 and down to -10: both axes
  // run from -10 to 45 with a spacing of exactly 1, so the multiples -10 and
  // 45 fall on the range ends. Those get no line: the zero lines keep their
  // magenta where they meet the frame. Time zero lies at column
  // 80 + 555 * 10 / 55 = 180.9 -> 181, value zero at row 460 - 440 * 10 / 55 = 380.
  const SampleArray times = Ramp(-10, 45);
  SampleArray values = Ramp(20, 45, 101);
  for (std::size_t i = 100; i < SampleCount; ++i) values[i] = 45 - 55 * static_cast<Real>(i - 100) / 100;
  const Image& f = ShowOne(times, values);
  for (int d = -1; d <= 1; ++d) {
    EXPECT_EQ(f.At(181 + d, 20), Magenta) << "no line at 45 on the value axis";
    EXPECT_EQ(f.At(181 + d, 460), Magenta) << "no line at -10 on the value axis";
    EXPECT_EQ(f.At(80, 380 + d), Magenta) << "no line at -10 on the time axis";
    EXPECT_EQ(f.At(635, 380 + d), Magenta) << "no line at 45 on the time axis";
  }
  // The multiples just inside the ends have their lines: 44 and -9.
  EXPECT_EQ(f.At(300, 28), LightRed);
  EXPECT_EQ(f.At(300, 452), LightRed);
  EXPECT_EQ(f.At(625, 296), LightRed);
  EXPECT_EQ(f.At(90, 296), LightRed);
  EXPECT_EQ(RowsIn(f, 300, InTop, 35, LightRed), (std::vector<int>{28}));
  EXPECT_EQ(ColumnsIn(f, 296, InLeft, 95, LightRed), (std::vector<int>{90}));
}

TEST(PlotOneCurve, TextsStandInsideTheirBoxes) {
  const Image& f = ShowOne(Times(), Ramp(0, 4.25));

  // Characters advance 6 pixels, ". , : ; ! ' | i l" 4. Each text's box:
  // its width along the writing direction, 9 pixels across it.
  // The title, 174 wide, centred over the plot area: 357.5 - 87 -> 271.
  ExpectText(f, 0, 271, 10, OneTitle, White, 271, 10, 444, 18);
  // The time caption, 178 wide: 357.5 - 89 -> 269, under the frame.
  ExpectText(f, 0, 269, 470, "tempo [s], (scala 1: 1.000E-01)", White, 269, 470, 446, 478);
  // The value caption upward, 156 long, from row 240 - 78 = 162 down.
  ExpectText(f, 1, 70, 162, "valori, (scala 1: 1.000E-01)", White, 70, 162, 78, 317);

  // The range ends, 58 wide: XMin left on the left frame, XMax right on the
  // right frame (635 - 58 = 577), YMin and YMax right on the left frame
  // (80 - 58 = 22).
  ExpectText(f, 0, 80, 470, "-2.550E-01", LightRed, 80, 470, 137, 478);
  ExpectText(f, 0, 577, 470, " 2.550E+00", LightRed, 577, 470, 634, 478);
  ExpectText(f, 0, 22, 455, "-4.250E-01", LightRed, 22, 455, 78, 463);
  ExpectText(f, 0, 22, 20, " 4.250E+00", LightRed, 22, 20, 78, 28);

  // "0" at (ZeroColumn - 10, ZeroRow + 5) in magenta.
  ExpectText(f, 0, 120, 425, "0", Magenta, 120, 425, 125, 433);

  // Outside the frame nothing but texts: the captions in white, range ends
  // in light red.
  for (int y = 0; y < platform::FrameHeight; ++y)
    for (int x = 0; x < platform::FrameWidth; ++x) {
      if (x >= 79 && x <= 636 && y >= 19 && y <= 461) continue;
      const int c = f.At(x, y);
      EXPECT_TRUE(c == Black || c == White || c == LightRed) << x << ", " << y << ": " << c;
    }
}

TEST(PlotOneCurve, KeepsFiftyCharactersOfALongTitle) {
  const std::string title(60, 'W');
  const Image& f = ShowOne(Times(), Ramp(0, 4.25), SampleCount, title);
  // 50 characters of 6 pixels: 357.5 - 150 -> 208.
  ExpectText(f, 0, 208, 10, std::string(50, 'W'), White, 208, 10, 507, 18);
}

TEST(PlotOneCurve, NegativeSamples) {
  // Samples -4.05 … -1.5: range -4.05 … 0.255, zero row 46; YStep 0.1 with
  // 2 lines above zero and 40 below.
  const Image& f = ShowOne(Times(), Ramp(-4.05, -1.5));
  const std::vector<int> horizontal = Sorted(
      {36,  26,  56,  67,  77,  87,  97,  107, 118, 128, 138, 148, 158, 169,
       179, 189, 199, 210, 220, 230, 240, 250, 261, 271, 281, 291, 302, 312,
       322, 332, 342, 353, 363, 373, 383, 394, 404, 414, 424, 434, 445, 455});
  EXPECT_EQ(RowsIn(f, 400, InTop, InBottom, LightRed), horizontal);
  EXPECT_EQ(RowsIn(f, 400, 42, 50, Magenta), (std::vector<int>{45, 46, 47}));
  EXPECT_EQ(f.At(130, 460), Yellow);  // -4.05 at time 0, on the bottom row
  EXPECT_EQ(f.At(635, 199), Yellow);  // -1.5: 460 - 2.55 * 440 / 4.305 = 199.4
}

TEST(PlotOneCurve, ConstantSamples) {
  struct Case {
    Real value;
    int zero_row, curve_row;
    std::vector<int> grid_rows;  // column 400, inside the frame; empty: not checked
  };
  const std::vector<int> steps = {35,  49,  64,  79,  93,  108, 123, 137, 152, 167, 181, 196, 211, 225, 240,
                                  255, 269, 284, 299, 313, 328, 343, 357, 372, 387, 401, 416, 431, 445};
  const Case cases[] = {
      {0, 240, 240, {}},       // -1 … 1
      {3, 460, 20, steps},     // 0 … 3: the zero line on the bottom of the frame
      {-3, 20, 460, steps},    // -3 … 0: the zero line on the top of the frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Image& f = ShowOne(Times(), Filled(c.value));
    std::vector<int> zeroRows;
    for (int row = c.zero_row - 1; row <= c.zero_row + 1; ++row)
      if (row != c.curve_row) zeroRows.push_back(row);
    EXPECT_EQ(RowsIn(f, 400, c.zero_row - 1, c.zero_row + 1, Magenta), zeroRows);
    EXPECT_EQ(ColumnsIn(f, c.curve_row, 130, 635, Yellow).size(), 635u - 130u + 1u);
    EXPECT_EQ(CountIn(f, 0, 0, 639, 479, Yellow), 635 - 130 + 1) << "the curve is one row";
    if (!c.grid_rows.empty()) {
      EXPECT_EQ(RowsIn(f, 400, InTop, InBottom, LightRed), c.grid_rows);
    }
  }
  // All zero: the curve covers the middle of the zero row from column 130 on.
  const Image& f = ShowOne(Times(), Filled(0));
  EXPECT_EQ(f.At(129, 240), Magenta);
  EXPECT_EQ(f.At(130, 240), Yellow);
  EXPECT_EQ(f.At(400, 239), Magenta);
  EXPECT_EQ(f.At(400, 241), Magenta);
}

TEST(PlotOneCurve, OneSampleDrawsNoCurve) {
  // n = 1 with times[0] = 0: both axes -1 … 1, zero lines at (358, 240).
  const Image& f = ShowOne(Times(), Filled(0), 1);
  EXPECT_EQ(CountIn(f, 0, 0, 639, 479, Yellow), 0);
  EXPECT_EQ(ColumnsIn(f, 300, 354, 362, Magenta), (std::vector<int>{357, 358, 359}));
  EXPECT_EQ(RowsIn(f, 300, 236, 244, Magenta), (std::vector<int>{239, 240, 241}));
  EXPECT_EQ(RowsIn(f, 600, 17, 23, LightRed), (std::vector<int>{19, 20, 21}));
  EXPECT_GT(CountIn(f, InLeft, InTop, InRight, InBottom, LightRed), 1000) << "grid";
  EXPECT_GT(CountIn(f, 0, 0, 639, 18, White), 50) << "title";
  EXPECT_GT(CountIn(f, 0, 462, 639, 479, LightRed), 50) << "range ends";
}

TEST(PlotOneCurve, EnterAfterOtherKeysClosesTheGraph) {
  const Image& f = ShowOne(Times(), Ramp(0, 4.25), SampleCount, OneTitle, "abc 123");
  EXPECT_EQ(f.At(130, 420), Yellow);
}

TEST(PlotTwoCurves, LaterSegmentsCoverEarlierOnes) {
  // Instants 0, 1, 1, 1, 2: segments 2 and 3 stand upright in column
  // MapX(1) = 382.7 -> 383. Rows: 2 -> 20, 1 -> 220, 0 -> 420 (range
  // -0.2 … 2).
  SampleArray times = Filled(0), v1 = Filled(0), v2 = Filled(0);
  const Real t[] = {0, 1, 1, 1, 2}, a[] = {0, 0, 0, 1, 1}, b[] = {0, 0, 2, 2, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    times[i] = t[i];
    v1[i] = a[i];
    v2[i] = b[i];
  }
  const Image& f = ShowTwo(times, v1, v2, 5);
  // Segment 1: yellow then blue along the zero row; blue shows.
  EXPECT_EQ(ColumnsIn(f, 420, 130, 382, LightBlue).size(), 382u - 130u + 1u);
  // Blue segment 2 runs from row 420 up to row 20; yellow segment 3, drawn
  // after it, from row 420 up to row 220 and covers it there.
  EXPECT_EQ(RowsIn(f, 383, 21, 219, LightBlue).size(), 219u - 21u + 1u);
  EXPECT_EQ(RowsIn(f, 383, 220, 420, Yellow).size(), 420u - 220u + 1u);
  EXPECT_EQ(f.At(383, 20), LightBlue);
  // Segment 4: yellow at row 220, blue at row 20, to the right frame.
  EXPECT_EQ(ColumnsIn(f, 220, 384, 635, Yellow).size(), 635u - 384u + 1u);
  EXPECT_EQ(ColumnsIn(f, 20, 384, 635, LightBlue).size(), 635u - 384u + 1u);
}

TEST(PlotTwoCurves, CrossingCurvesAndTheLegend) {
  // Range -0.1 … 1: value v lies at row 460 - 400 (v + 0.1), so sample i
  // of the rising curve at row 420 - 2 i and of the falling one at 20 + 2 i.
  // They meet at sample 100, row 220, where blue was drawn last.
  const Image& f = ShowTwo(Times(), Ramp(0, 1), Ramp(1, 0));
  EXPECT_EQ(f.At(TimeColumn(100), 220), LightBlue);
  EXPECT_EQ(TimeColumn(100), 383);
  for (int i : {0, 50, 150, 200}) {
    EXPECT_EQ(f.At(TimeColumn(i), 420 - 2 * i), Yellow) << i;
    EXPECT_EQ(f.At(TimeColumn(i), 20 + 2 * i), LightBlue) << i;
  }
  // The title with its legend, 270 wide, over the plot area: 357.5 - 135 -> 223.
  ExpectText(f, 0, 223, 10, TwoTitle + " (1:yellow,2:blue)", White, 223, 10, 492, 18);
}

TEST(PlotTwoCurves, IdenticalCurvesShowOnlyTheSecond) {
  const SampleArray values = Ramp(0, 4.25);
  const Image& f = ShowTwo(Times(), values, values);
  EXPECT_EQ(CountIn(f, 0, 0, 639, 479, Yellow), 0);
  EXPECT_EQ(f.At(130, 420), LightBlue);
  EXPECT_EQ(f.At(635, 20), LightBlue);
}

TEST(PlotTwoCurves, SecondCurveAtZeroLiesOnTheZeroLine) {
  const Image& f = ShowTwo(Times(), Ramp(0, 4.25), Filled(0));
  // Range -0.425 … 4.25 as for the first curve alone: zero row 420.
  EXPECT_EQ(ColumnsIn(f, 420, 135, 635, LightBlue).size(), 635u - 135u + 1u);
  EXPECT_EQ(f.At(130, 420), LightBlue);
  EXPECT_EQ(f.At(400, 419), Magenta);
  EXPECT_EQ(f.At(635, 20), Yellow);
}

TEST(OutOfScale, SamplesAreClippedToTheFrameAndTheGraphSaysSo) {
  struct Case {
    Real bad;
    int row;  // where sample 100 is drawn; -1: left out
  };
  const Case cases[] = {{Inf, 20}, {1e39, 20}, {-Inf, 460}, {-2e38, 460}, {NaN, -1}};
  // Samples 99, 100 and 101 of the ramp: columns 380, 383, 385; rows 222,
  // 220, 218.
  const int x99 = 380, x100 = 383, x101 = 385;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    SampleArray values = Ramp(0, 4.25);
    values[100] = c.bad;
    const Image& f = ShowOne(Times(), values);
    // The range is that of the other samples.
    EXPECT_EQ(RowsIn(f, 400, 416, 424, Magenta), (std::vector<int>{419, 420, 421}));
    EXPECT_EQ(f.At(635, 20), Yellow);
    if (c.row >= 0) {
      EXPECT_EQ(f.At(x100, c.row), Yellow);
    } else {
      for (int x = x99 + 1; x < x101; ++x) EXPECT_TRUE(RowsIn(f, x, 0, 479, Yellow).empty()) << x;
      EXPECT_EQ(f.At(x99, 222), Yellow);
      EXPECT_EQ(f.At(x101, 218), Yellow);
    }
    ExpectText(f, 0, 86, 26, OutOfScaleText, White, 86, 26, 185, 34);
  }
}

TEST(OutOfScale, NoSampleInRange) {
  const Image& f = ShowOne(Times(), Filled(NaN));
  EXPECT_EQ(CountIn(f, 0, 0, 639, 479, Yellow), 0);
  EXPECT_EQ(RowsIn(f, 400, 236, 244, Magenta), (std::vector<int>{239, 240, 241}));  // -1 … 1
  ExpectText(f, 0, 86, 26, OutOfScaleText, White, 86, 26, 185, 34);

  const Image& g = ShowTwo(Times(), Filled(Inf), Filled(-Inf));
  EXPECT_EQ(ColumnsIn(g, 20, 130, 635, Yellow).size(), 635u - 130u + 1u);
  EXPECT_EQ(ColumnsIn(g, 460, 130, 635, LightBlue).size(), 635u - 130u + 1u);
  EXPECT_GT(CountIn(g, InLeft, InTop, InRight, InBottom, White), 20);
}

TEST(PlotOneCurve, SamplesTooSmallForAGridSpacingGetNoGridLineAtZero) {
  // Samples of the smallest subnormal size: the power of ten of the spacing
  // underflows to 0, and every "multiple" would be zero. No line stands at
  // zero: the zero line on the bottom row stays magenta.
  const Image& f = ShowOne(Times(), Filled(std::numeric_limits<Real>::denorm_min()));
  for (int x : {140, 160, 400, 600}) {  // between the vertical grid lines
    EXPECT_EQ(f.At(x, 460), Magenta) << x;
    EXPECT_EQ(f.At(x, 461), Magenta) << x;
  }
  EXPECT_EQ(f.At(400, 20), Yellow);
}

TEST(PlotOneCurve, CtrlBreakAtTheWaitLeavesGraphicsMode) {
  auto& io = testing_support::FreshConsole();
  io.TypeKey(platform::Key{platform::KeyKind::Break, 0});
  InResourceFolder folder;
  try {
    PlotOneCurve(Times(), Ramp(0, 1), SampleCount, OneTitle, XCaption, YCaption);
    ADD_FAILURE() << "the program goes on after Ctrl-Break";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(io.graphs.size(), 1u);
  EXPECT_EQ(testing_support::ShownPicture(), nullptr);
}

TEST(OutOfScale, HostileSamplesAndInstantsStillGiveAGraph) {
  constexpr Real Max = std::numeric_limits<Real>::max();
  constexpr Real Tiny = std::numeric_limits<Real>::denorm_min();
  const Real specials[] = {NaN, Inf, -Inf, Max, -Max, RealMax, -RealMax, Tiny, -Tiny, 0, 1e-300, 7};
  struct Case {
    const char* name;
    SampleArray times, values1, values2;
  };
  std::vector<Case> cases;
  for (std::size_t k = 0; k < std::size(specials); ++k) {
    SampleArray mixed = Filled(0);
    for (std::size_t i = 0; i < SampleCapacity; ++i) mixed[i] = specials[(i * 7 + k) % std::size(specials)];
    cases.push_back({"mixed samples", Times(), mixed, Filled(specials[k])});
    cases.push_back({"constant samples", Times(), Filled(specials[k]), Filled(specials[k])});
    SampleArray times = Times();
    times[0] = specials[k];
    cases.push_back({"odd first instant", times, Ramp(0, 1), mixed});
    times = Times();
    times[SampleCount - 1] = specials[k];
    times[7] = specials[k];
    cases.push_back({"odd instants", times, Ramp(0, 1), Ramp(1, 0)});
  }
  cases.push_back({"instants running backwards", Ramp(11, 1), Ramp(0, 1), Ramp(1, 0)});
  cases.push_back({"tiny samples", Times(), Filled(Tiny), Ramp(0, Tiny)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image& f = ShowTwo(c.times, c.values1, c.values2);
    // Background, frame and grid are there whatever the curves do.
    const int inside = (InRight - InLeft + 1) * (InBottom - InTop + 1);
    EXPECT_GT(CountIn(f, InLeft, InTop, InRight, InBottom, Cyan), inside * 3 / 10);
    EXPECT_EQ(f.At(300, 18), Black);
    EXPECT_EQ(f.At(637, 300), Black);
  }
}

}  // namespace
