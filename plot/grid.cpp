#include "plot/grid.hpp"

#include <cmath>
#include <utility>

#include "numbers/number_texts.hpp"
#include "plot/colours.hpp"
#include "plot/gfx.hpp"

namespace {

// A run of grid lines ends at the first multiple outside the range; the
// spacing keeps that within about 50 lines. The limit is a second guard
// besides the test for a spacing that degenerated (see GridRuns).
constexpr int MaxGridLines = 100;

constexpr std::int16_t SmallFont = 2;
constexpr std::int16_t LeftToRight = 0;
constexpr std::int16_t BottomToTop = 1;

// The centre of the plot area, where the captions are centred.
constexpr Real CentreX = 357.5;
constexpr Real CentreY = 240;

void HorizontalLine(const PlotRanges& ranges, Real value) {
  const std::int16_t row = MapY(ranges, value);
  GfxLine(MapX(ranges, ranges.XMin), row, MapX(ranges, ranges.XMax), row);
}

void VerticalLine(const PlotRanges& ranges, Real time) {
  const std::int16_t column = MapX(ranges, time);
  GfxLine(column, MapY(ranges, ranges.YMin), column, MapY(ranges, ranges.YMax));
}

// Lines at k * step for k = 1, 2, … while below high, then for k = -1,
// -2, … while above low. Each multiple is a fresh product, never a sum.
// A spacing that is not positive (for a range of subnormal values the power
// of ten underflows to 0) gives no lines: every multiple would be zero, where
// the zero lines stand.
template <typename DrawLine>
void GridRuns(Real step, Real low, Real high, DrawLine drawLine) {
  if (!(step > 0)) return;
  for (int k = 1; k <= MaxGridLines; ++k) {
    const Real multiple = static_cast<Real>(k) * step;
    if (!(multiple < high)) break;
    drawLine(multiple);
  }
  for (int k = -1; k >= -MaxGridLines; --k) {
    const Real multiple = static_cast<Real>(k) * step;
    if (!(multiple > low)) break;
    drawLine(multiple);
  }
}

// The coordinate that centres a text of width w on centre.
std::int16_t Centred(Real centre, std::int16_t w) { return RoundPixel(centre - static_cast<Real>(w) / 2, 0); }

// Removes up to 100 characters from the from-th on (counted from 1): a title
// of up to 150 characters keeps its first 50, a caption of up to 128 its
// first 28, and a longer text keeps what follows the hundred removed.
void RemoveHundredFrom(std::string& text, std::size_t from) {
  if (text.size() >= from) text.erase(from - 1, 100);
}

}  // namespace

Real GridStep(Real R) {
  // The integer part truncates toward zero, so a magnitude below 1 starts one
  // power of ten too high; the last test brings it down again.
  const Real k = std::trunc(std::log(R) / std::log(10.0));
  Real step = std::exp((k - 1) * std::log(10.0));
  if (R / step > 50) step = step * 5;
  if (R / step < 5) step = step / 10;
  return step;
}

GridSteps DrawGrid(const PlotRanges& ranges) {
  GridSteps steps;
  GfxLineStyle(0, 0, 1);
  GfxLineKind(LineKind::Grid);
  GfxColor(GridColour);

  steps.YStep = GridStep(std::fmax(std::fabs(ranges.YMax), std::fabs(ranges.YMin)));
  GridRuns(steps.YStep, ranges.YMin, ranges.YMax, [&](Real v) { HorizontalLine(ranges, v); });

  steps.XStep = GridStep(std::fmax(std::fabs(ranges.XMax), std::fabs(ranges.XMin)));
  GridRuns(steps.XStep, ranges.XMin, ranges.XMax, [&](Real t) { VerticalLine(ranges, t); });
  return steps;
}

std::string TitleText(std::string title, bool twoCurves) {
  RemoveHundredFrom(title, 51);
  if (twoCurves) title += " (1:yellow,2:blue)";
  return title;
}

std::string CaptionText(std::string caption, Real step) {
  RemoveHundredFrom(caption, 29);
  return caption + ", (scala 1:" + ScientificText(step) + ")";
}

void DrawLabels(const PlotRanges& ranges, const GridSteps& steps, std::int16_t zeroColumn,
                std::int16_t zeroRow, std::string title, std::string xCaption,
                std::string yCaption, bool twoCurves) {
  GfxColor(TextColour);
  GfxTextStyle(SmallFont, LeftToRight, 0);

  const std::string titleText = TitleText(std::move(title), twoCurves);
  GfxText(Centred(CentreX, GfxTextWidth(titleText)), 10, titleText);

  const std::string xText = CaptionText(std::move(xCaption), steps.XStep);
  GfxTextKind(TextKind::TimeScale);
  GfxText(Centred(CentreX, GfxTextWidth(xText)), 470, xText);
  GfxCaptionSpacing(steps.XStep);

  GfxTextStyle(SmallFont, BottomToTop, 0);
  const std::string yText = CaptionText(std::move(yCaption), steps.YStep);
  GfxTextKind(TextKind::ValueScale);
  GfxText(70, Centred(CentreY, GfxTextWidth(yText)), yText);
  GfxCaptionSpacing(steps.YStep);

  GfxColor(RangeColour);
  GfxTextKind(TextKind::Number);
  GfxTextStyle(SmallFont, LeftToRight, 0);
  const std::string xMin = ScientificText(ranges.XMin);
  GfxText(PlotLeft, 470, xMin);
  const std::string xMax = ScientificText(ranges.XMax);
  GfxText(static_cast<std::int16_t>(PlotRight - GfxTextWidth(xMax)), 470, xMax);
  const std::string yMin = ScientificText(ranges.YMin);
  GfxText(static_cast<std::int16_t>(PlotLeft - GfxTextWidth(yMin)), 455, yMin);
  const std::string yMax = ScientificText(ranges.YMax);
  GfxText(static_cast<std::int16_t>(PlotLeft - GfxTextWidth(yMax)), PlotTop, yMax);

  GfxColor(OriginColour);
  GfxText(static_cast<std::int16_t>(zeroColumn - 10), static_cast<std::int16_t>(zeroRow + 5),
          IntegerText(0));
  GfxTextKind(TextKind::Plain);
}
