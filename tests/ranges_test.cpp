// The value ranges of the graph and the mapping of values to pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/ranges.hpp"

namespace {

constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
// The largest finite value: Huge - (-Huge) already overflows to infinity.
constexpr Real Huge = std::numeric_limits<Real>::max();

// Fills the whole array, the entries beyond SampleCount included.
SampleArray Filled(Real v) {
  SampleArray a;
  a.fill(v);
  return a;
}

// Samples rising linearly from first to last over entries 0 … n - 1.
SampleArray Ramp(Real first, Real last, int n = SampleCount) {
  // Entries from n on stay 0. n must be at least 2, since the step divides by n - 1.
  SampleArray a = Filled(0);
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = first + (last - first) * i / (n - 1);
  return a;
}

PlotRanges Ranges(AxisRange x, AxisRange y) { return PlotRanges{x.low, x.high, y.low, y.high}; }

// The axis must contain zero. Where the instants do not reach past zero on one side, that side is
// set a tenth of their span beyond it: 1 … 3 spans 2, so the axis starts at -0.2. Instants on both
// sides of zero, as in -1 … 2, are taken as they are, and a lone 0 gives -1 … 1.
TEST(XRange, FollowsTheFirstAndLastInstant) {
  struct Case {
    Real first, last, low, high;
  };
  const Case cases[] = {
      {0, 2.55, -0.255, 2.55},  // the system's grid: a tenth of tf before zero
      {0, 0, -1, 1},            // n = 1 with times[0] = 0
      {-1, 2, -1, 2},
      {1, 3, -0.2, 3},
      {-3, -1, -3, 0.2},
      {0, 1e-3, -1e-4, 1e-3},
  };
  for (const Case& c : cases) {
    const AxisRange r = XRange(c.first, c.last);
    EXPECT_DOUBLE_EQ(r.low, c.low) << c.first << " … " << c.last;
    EXPECT_DOUBLE_EQ(r.high, c.high) << c.first << " … " << c.last;
  }
}

// With the axis running from -tf/10 to tf, zero lies 1/11 of the way along whatever tf is: 80 +
// 555 / 11 = 130.45, hence column 130.
TEST(XRange, PutsTimeZeroInColumn130ForAnyFinalInstant) {
  for (Real tf : {2.55, 1.0, 1e-3, 7.3, 12345.0, 1e30}) {
    const AxisRange x = XRange(0, tf);
    const PlotRanges r = Ranges(x, AxisRange{-1, 1});
    EXPECT_EQ(MapX(r, 0), 130) << tf;
    EXPECT_EQ(MapX(r, r.XMin), PlotLeft) << tf;
    EXPECT_EQ(MapX(r, r.XMax), PlotRight) << tf;
  }
}

TEST(YRange, TakesTheSamplesInUseAndAddsZero) {
  struct Case {
    const char* name;
    SampleArray values;
    Real low, high;
    int zero_row;  // -1: not checked
  };
  // Rows run down from 20 at the highest value to 460 at the lowest. For 0 to 4.25 the margin is a
  // tenth of the span, so zero lies at 460 - 440 / 11 = 420. Equal samples have no span and get no
  // margin, which puts zero on the edge itself: the bottom row for 3, the top row for -3.
  const std::vector<Case> cases = {
      {"0 to 4.25", Ramp(0, 4.25), -0.425, 4.25, 420},
      {"-2 to 4", Ramp(-2, 4), -2, 4, -1},
      {"-4 to -1", Ramp(-4, -1), -4, 0.3, -1},
      {"-4.05 to -1.5", Ramp(-4.05, -1.5), -4.05, 0.255, -1},
      {"all zero", Filled(0), -1, 1, 240},
      {"all 3", Filled(3), 0, 3, 460},
      {"all -3", Filled(-3), -3, 0, 20},
  };
  for (const Case& c : cases) {
    const AxisRange y = YRange(c.values, SampleCount);
    EXPECT_DOUBLE_EQ(y.low, c.low) << c.name;
    EXPECT_DOUBLE_EQ(y.high, c.high) << c.name;
    // A range without extent would leave the mapping dividing by zero, so even equal samples must
    // give low < high.
    EXPECT_LT(y.low, y.high) << c.name;
    const PlotRanges r = Ranges(AxisRange{-1, 1}, y);
    if (c.zero_row >= 0) {
      EXPECT_EQ(MapY(r, 0), c.zero_row) << c.name;
    }
    EXPECT_EQ(MapY(r, r.YMin), PlotBottom) << c.name;
    EXPECT_EQ(MapY(r, r.YMax), PlotTop) << c.name;
  }
}

TEST(YRange, TwoCurvesShareOneRangeWithoutMarginWhenBothSidesAreCovered) {
  // Together the curves reach from -5 to 1, on both sides of zero, although neither does so alone.
  const AxisRange y = YRange(Ramp(0, 1), Ramp(-5, 0), SampleCount);
  EXPECT_EQ(y.low, -5);
  EXPECT_EQ(y.high, 1);
  // The curve of zeros does not go below zero, so the margin is still added: 4.25 / 10 = 0.425.
  const AxisRange z = YRange(Ramp(0, 4.25), Filled(0), SampleCount);
  EXPECT_DOUBLE_EQ(z.low, -0.425);
  EXPECT_DOUBLE_EQ(z.high, 4.25);
}

TEST(YRange, IgnoresEntriesBeyondTheSamplesInUse) {
  SampleArray values = Ramp(0, 2);
  // Large values of both signs, so that reading a single entry too many on either side would show
  // in the range.
  for (std::size_t i = SampleCount; i < values.size(); ++i) values[i] = (i % 2 == 0) ? 1e6 : -1e6;
  const AxisRange y = YRange(values, SampleCount);
  EXPECT_DOUBLE_EQ(y.low, -0.2);
  EXPECT_DOUBLE_EQ(y.high, 2);
  const AxisRange one = YRange(values, 1);  // only values[0] = 0
  EXPECT_EQ(one.low, -1);
  EXPECT_EQ(one.high, 1);
}

TEST(YRange, LeavesOutSamplesThatAreOutOfRange) {
  SampleArray values = Ramp(-1, 2);
  values[3] = Inf;
  values[4] = -Inf;
  values[5] = NaN;
  values[6] = 1e39;
  values[7] = -1e39;
  // A search that started from the first sample without checking it would carry the NaN along.
  values[0] = NaN;  // also the first sample
  const AxisRange y = YRange(values, SampleCount);
  EXPECT_EQ(y.high, 2);
  EXPECT_DOUBLE_EQ(y.low, -0.985);  // values[1]; values[0] is left out

  // With no usable sample left, the range is the same -1 … 1 as for samples that are all zero.
  for (Real bad : {Inf, -Inf, NaN, 2e38, -2e38}) {
    const AxisRange none = YRange(Filled(bad), SampleCount);
    EXPECT_EQ(none.low, -1) << bad;
    EXPECT_EQ(none.high, 1) << bad;
  }
  // RealMax itself is still in range.
  const AxisRange top = YRange(Filled(RealMax), SampleCount);
  EXPECT_EQ(top.low, 0);
  EXPECT_EQ(top.high, RealMax);
  EXPECT_TRUE(InRange(RealMax));
  EXPECT_TRUE(InRange(-RealMax));
  // The very next representable value is already out of range, so the limit is exact and includes
  // RealMax.
  EXPECT_FALSE(InRange(std::nextafter(RealMax, Inf)));
}

TEST(MapXY, RoundsHalvesAwayFromZero) {
  // With a span of 555 (440) a value maps onto itself plus 80 (460 minus it).
  const PlotRanges r{0, 555, 0, 440};
  struct Case {
    Real v;
    int x, y;
  };
  // The negative halves tell this rounding from floor(v + 0.5), which would turn -0.5 into 0, and
  // 458.5 -> 459 tells it from rounding halves to even, which would give 458.
  const Case cases[] = {
      {0.5, 81, 460},    // 80.5 -> 81, 459.5 -> 460
      {0.4, 80, 460},    // 80.4, 459.6
      {1.5, 82, 459},    // 81.5 -> 82, 458.5 -> 459
      {-80.5, -1, 541},  // -0.5 -> -1, 540.5 -> 541
      {-81.5, -2, 542},  // -1.5 -> -2, 541.5 -> 542
      {460.5, 541, -1},  // 540.5 -> 541, -0.5 -> -1
      {461.5, 542, -2},  // 541.5 -> 542, -1.5 -> -2
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapX(r, c.v), c.x) << c.v;
    EXPECT_EQ(MapY(r, c.v), c.y) << c.v;
  }
}

// Converting a NaN, or a value the integer type cannot hold, is undefined in C++, so the limits
// have to be applied before the cast. The second argument of RoundPixel is the result for NaN
// alone; infinities go to the nearest limit.
TEST(MapXY, HoldsResultsWithinSixteenBitsAndNeverCastsNaN) {
  EXPECT_EQ(RoundPixel(1e10, 0), 32767);
  EXPECT_EQ(RoundPixel(-1e10, 0), -32768);
  EXPECT_EQ(RoundPixel(Inf, 0), 32767);
  EXPECT_EQ(RoundPixel(-Inf, 0), -32768);
  EXPECT_EQ(RoundPixel(NaN, 7), 7);
  EXPECT_EQ(RoundPixel(32766.5, 0), 32767);
  EXPECT_EQ(RoundPixel(-32767.5, 0), -32768);

  const PlotRanges r{-1, 1, -1, 1};
  EXPECT_EQ(MapX(r, NaN), PlotLeft);
  EXPECT_EQ(MapY(r, NaN), PlotBottom);
  EXPECT_EQ(MapX(r, Inf), 32767);
  // Rows grow downwards, so a value of plus infinity ends at the lowest row number.
  EXPECT_EQ(MapY(r, Inf), -32768);
  // A time axis without extent (a grid that runs backwards).
  const PlotRanges flat{1, 1, -1, 1};
  // At the axis value itself the position is 0 / 0, a NaN, which falls back to the left edge; at 2
  // it is 1 / 0, infinite, and is held at the 16-bit limit.
  EXPECT_EQ(MapX(flat, 1), PlotLeft);
  EXPECT_EQ(MapX(flat, 2), 32767);
}

TEST(MapXY, SpansBeyondTheFloatingRangeStillGiveFinitePixels) {
  // The span, twice Huge, is not representable, so a plain high - low would be infinite and spoil
  // every position.
  const PlotRanges r{-Huge, Huge, -Huge, Huge};
  EXPECT_EQ(MapX(r, -Huge), PlotLeft);
  EXPECT_EQ(MapX(r, Huge), PlotRight);
  EXPECT_EQ(MapX(r, 0), 358);  // 357.5
  EXPECT_EQ(MapY(r, -Huge), PlotBottom);
  EXPECT_EQ(MapY(r, Huge), PlotTop);
  EXPECT_EQ(MapY(r, 0), 240);
  // Three quarters of the way up: 460 - 0.75 x 440 = 130.
  EXPECT_EQ(MapY(r, Huge / 2), 130);

  // In-range data at both ends of the Real range.
  SampleArray values = Filled(0);
  values[0] = RealMax;
  values[1] = -RealMax;
  // The samples reach both sides of zero, so no margin is added that could push the range beyond
  // RealMax.
  const AxisRange y = YRange(values, SampleCount);
  const PlotRanges big = Ranges(AxisRange{-1, 1}, y);
  EXPECT_EQ(MapY(big, RealMax), PlotTop);
  EXPECT_EQ(MapY(big, -RealMax), PlotBottom);
  EXPECT_EQ(MapY(big, 0), 240);
}

// MapX and MapY may give positions far outside the frame; SampleRow and SampleColumn stop at its
// edges. 1e39 and -2e38 are finite but beyond RealMax, and go to an edge just as the infinities
// do. NaN has no side to go to and becomes MissingPixel.
TEST(SampleRowColumn, ClipsOutOfRangeSamplesToTheFrame) {
  const PlotRanges r{-0.255, 2.55, -0.425, 4.25};
  EXPECT_EQ(SampleRow(r, Inf), PlotTop);
  EXPECT_EQ(SampleRow(r, 1e39), PlotTop);
  EXPECT_EQ(SampleRow(r, -Inf), PlotBottom);
  EXPECT_EQ(SampleRow(r, -2e38), PlotBottom);
  EXPECT_EQ(SampleRow(r, NaN), MissingPixel);
  EXPECT_EQ(SampleRow(r, 0), 420);
  EXPECT_EQ(SampleColumn(r, Inf), PlotRight);
  EXPECT_EQ(SampleColumn(r, -Inf), PlotLeft);
  EXPECT_EQ(SampleColumn(r, NaN), MissingPixel);
  EXPECT_EQ(SampleColumn(r, 0), 130);
}

TEST(LayOutPlot, MapsEverySampleInUse) {
  // Instants 0 ... 2.55 (axis -0.255 ... 2.55): instant i lies at column
  // 80 + 555 (i + 20) / 220. Curve 1 rises to 4.25, curve 2 falls to -4.25
  // with one spike of 2.125 at sample 7, so the shared value axis runs from
  // -4.25 to 4.25 without a margin: a value v lies at row 240 - 440 v / 8.5,
  // and sample i of the ramps at rows 240 -+ 1.1 i.
  const SampleArray times = Ramp(0, 2.55);
  const SampleArray v1 = Ramp(0, 4.25);
  SampleArray v2 = Ramp(0, -4.25);
  // The spike goes against the curve's fall, so a row taken from a neighbouring sample would be
  // far off: 240 - 440 x 2.125 / 8.5 = 130, where the ramp alone gives 248.
  v2[7] = 2.125;
  PlotLayout layout;
  LayOutPlot(times, v1, &v2, SampleCount, layout);
  const PlotRanges& r = layout.ranges;
  EXPECT_DOUBLE_EQ(r.XMin, -0.255);
  EXPECT_DOUBLE_EQ(r.XMax, 2.55);
  EXPECT_DOUBLE_EQ(r.YMin, -4.25);
  EXPECT_DOUBLE_EQ(r.YMax, 4.25);
  EXPECT_EQ(layout.ZeroColumn, 130);
  EXPECT_EQ(layout.ZeroRow, 240);
  EXPECT_TRUE(layout.two_curves);
  EXPECT_FALSE(layout.out_of_scale);
  EXPECT_EQ(layout.count, SampleCount);
  struct Sample {
    std::size_t i;
    int x, y1, y2;
  };
  const Sample samples[] = {
      {0, 130, 240, 240},    // 130.45
      {1, 133, 239, 241},    // 132.98; 238.9, 241.1
      {7, 148, 232, 130},    // 148.11; 232.3, the spike
      {37, 224, 199, 281},   // 223.80; 199.3, 280.7
      {100, 383, 130, 350},  // 382.73
      {150, 509, 75, 405},   // 508.86
      {199, 632, 21, 459},   // 632.48; 21.1, 458.9
      {200, 635, 20, 460},
  };
  for (const Sample& s : samples) {
    EXPECT_EQ(layout.PixelX[s.i], s.x) << s.i;
    EXPECT_EQ(layout.PixelY1[s.i], s.y1) << s.i;
    EXPECT_EQ(layout.PixelY2[s.i], s.y2) << s.i;
  }
  // Checks the samples between the ones in the table: rounding 2.52 columns a step gives steps of
  // 2 or 3, so no two samples share a column.
  for (std::size_t i = 1; i < SampleCount; ++i) {
    EXPECT_GE(layout.PixelX[i] - layout.PixelX[i - 1], 2) << i;  // 2.52 columns a step
    EXPECT_LE(layout.PixelX[i] - layout.PixelX[i - 1], 3) << i;
    EXPECT_GE(layout.PixelY2[i], PlotTop) << i;
    EXPECT_LE(layout.PixelY2[i], PlotBottom) << i;
  }
}

TEST(LayOutPlot, FlagsOutOfRangeSamplesAndHoldsTheCountInBounds) {
  const SampleArray times = Ramp(0, 1);
  SampleArray values = Ramp(0, 1);
  PlotLayout layout;
  // A null second curve means one curve only, and two_curves is then false.
  LayOutPlot(times, values, nullptr, SampleCount, layout);
  EXPECT_FALSE(layout.out_of_scale);
  EXPECT_FALSE(layout.two_curves);

  values[100] = NaN;
  LayOutPlot(times, values, nullptr, SampleCount, layout);
  EXPECT_TRUE(layout.out_of_scale);
  EXPECT_EQ(layout.PixelY1[100], MissingPixel);

  // An out-of-range sample beyond the ones in use does not count.
  values[100] = 0.5;
  // Entry 100 is back at its ramp value, 100 / 200 = 0.5, and entry 300 lies past the 201 in use.
  // The same layout is filled again, so the flag set by the call before has to be cleared.
  values[300] = Inf;
  LayOutPlot(times, values, nullptr, SampleCount, layout);
  EXPECT_FALSE(layout.out_of_scale);

  // A count of 0 is raised to 1 and one of 600 lowered to SampleCapacity, which keeps the loops
  // inside the arrays.
  LayOutPlot(times, values, nullptr, 0, layout);
  EXPECT_EQ(layout.count, 1);
  LayOutPlot(times, values, nullptr, 600, layout);
  EXPECT_EQ(layout.count, SampleCapacity);
  EXPECT_TRUE(layout.out_of_scale);  // now values[300] is in use
}

}  // namespace
