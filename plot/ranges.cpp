/*
 * Turns raw samples into a finished pixel layout, in two stages: first the axis ranges, then the
 * position of each sample within them. LayOutPlot drives both, and stores the ranges in the layout
 * before it maps anything, because the mapping functions read them from there. Samples that are
 * infinite, NaN or too large are kept out of the value range, yet still get an edge pixel or
 * MissingPixel, so one bad sample cannot flatten the rest of the curve. Nothing is kept between
 * calls; the results live in the caller's layout.
 */
#include "plot/ranges.hpp"

#include <algorithm>
#include <cmath>

bool InRange(Real v) { return std::isfinite(v) && std::fabs(v) <= RealMax; }

AxisRange XRange(Real first, Real last) {
  if (first == 0 && last == 0) return AxisRange{-1, 1};
  AxisRange range;
  // Times 0 to 10 give low = -(10 - 0) / 10 = -1 and high = 10.
  range.low = first < 0 ? first : -(last - first) / 10;
  range.high = last > 0 ? last : (last - first) / 10;
  return range;
}

namespace {

// The smallest and largest in-range sample seen so far.
struct Extremes {
  Real low = 0;
  Real high = 0;
  bool any = false;

  void Take(Real v) {
    if (!InRange(v)) return;
    // The first accepted sample sets both ends. Comparing against the initial zeros instead would
    // leave low at 0 for samples 2 to 12 and overstate their spread.
    if (!any) {
      low = high = v;
      any = true;
      return;
    }
    if (v < low) low = v;
    if (v > high) high = v;
  }
};

// Zero joins the range: all zero gives -1 … 1, data on one side of zero get
// a tenth of their spread on the other side.
AxisRange ValueRange(const Extremes& extremes) {
  AxisRange range{extremes.low, extremes.high};
  if (range.low == 0 && range.high == 0) return AxisRange{-1, 1};
  // Samples from 2 to 12 give low = -(12 - 2) / 10 = -1. Equal samples have no spread, so the
  // added end is zero itself.
  if (range.low >= 0) range.low = -(range.high - range.low) / 10;
  if (range.high <= 0) range.high = (range.high - range.low) / 10;
  return range;
}

// A count of zero or less becomes 1, so that index count - 1 is valid.
std::int16_t CountInUse(std::int16_t n) {
  return std::clamp<std::int16_t>(n, 1, static_cast<std::int16_t>(SampleCapacity));
}

// (v - low) * scale / (high - low) + offset. For spans or products beyond
// the floating range, both ends are halved first and the ratio taken before
// the scale, which keeps every finite v finite.
Real Map(Real v, Real low, Real high, Real scale, Real offset) {
  const Real mapped = ((v - low) * scale) / (high - low) + offset;
  // A finite v with a non-finite result means an intermediate step overflowed; a non-finite v is
  // passed on as it came out.
  if (std::isfinite(mapped) || !std::isfinite(v)) return mapped;
  const Real span = high / 2 - low / 2;
  return ((v / 2 - low / 2) / span) * scale + offset;
}

}  // namespace

AxisRange YRange(const SampleArray& values, std::int16_t n) {
  Extremes extremes;
  const std::int16_t count = CountInUse(n);
  for (std::int16_t i = 0; i < count; ++i) extremes.Take(values[static_cast<std::size_t>(i)]);
  return ValueRange(extremes);
}

AxisRange YRange(const SampleArray& values1, const SampleArray& values2, std::int16_t n) {
  Extremes extremes;
  const std::int16_t count = CountInUse(n);
  for (std::int16_t i = 0; i < count; ++i) {
    extremes.Take(values1[static_cast<std::size_t>(i)]);
    extremes.Take(values2[static_cast<std::size_t>(i)]);
  }
  return ValueRange(extremes);
}

std::int16_t RoundPixel(Real v, std::int16_t fallback) {
  if (std::isnan(v)) return fallback;
  constexpr Real lowest = std::numeric_limits<std::int16_t>::min();
  constexpr Real highest = std::numeric_limits<std::int16_t>::max();
  const Real rounded = std::round(v);  // halves away from zero
  // The limits are tested before the cast, since converting an out-of-range floating value to an
  // integer is undefined.
  if (rounded <= lowest) return std::numeric_limits<std::int16_t>::min();
  if (rounded >= highest) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(rounded);
}

std::int16_t MapX(const PlotRanges& ranges, Real v) {
  return RoundPixel(Map(v, ranges.XMin, ranges.XMax, PlotWidth, PlotLeft), PlotLeft);
}

std::int16_t MapY(const PlotRanges& ranges, Real v) {
  // The negative height flips the axis: with YMin = -1 and YMax = 10, zero maps to 1 * -440 / 11 +
  // 460 = row 420.
  return RoundPixel(Map(v, ranges.YMin, ranges.YMax, -PlotHeight, PlotBottom), PlotBottom);
}

std::int16_t SampleColumn(const PlotRanges& ranges, Real t) {
  // NaN is tested first, as it also fails InRange and would otherwise land on the left edge.
  if (std::isnan(t)) return MissingPixel;
  if (!InRange(t)) return t > 0 ? PlotRight : PlotLeft;
  return MapX(ranges, t);
}

std::int16_t SampleRow(const PlotRanges& ranges, Real v) {
  if (std::isnan(v)) return MissingPixel;
  if (!InRange(v)) return v > 0 ? PlotTop : PlotBottom;
  return MapY(ranges, v);
}

void LayOutPlot(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                std::int16_t n, PlotLayout& layout) {
  const std::int16_t count = CountInUse(n);
  layout.count = count;
  layout.two_curves = values2 != nullptr;

  const AxisRange x = XRange(times[0], times[static_cast<std::size_t>(count - 1)]);
  const AxisRange y = values2 != nullptr ? YRange(values1, *values2, count) : YRange(values1, count);
  layout.ranges = PlotRanges{x.low, x.high, y.low, y.high};

  layout.ZeroColumn = MapX(layout.ranges, 0);
  layout.ZeroRow = MapY(layout.ranges, 0);

  bool outOfScale = false;
  for (std::int16_t i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    layout.PixelX[k] = SampleColumn(layout.ranges, times[k]);
    layout.PixelY1[k] = SampleRow(layout.ranges, values1[k]);
    // Only values raise the flag; an out-of-range time does not.
    outOfScale = outOfScale || !InRange(values1[k]);
    if (values2 != nullptr) {
      layout.PixelY2[k] = SampleRow(layout.ranges, (*values2)[k]);
      outOfScale = outOfScale || !InRange((*values2)[k]);
    }
  }
  layout.out_of_scale = outOfScale;
}
