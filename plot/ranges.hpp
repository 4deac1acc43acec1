// The value ranges of a graph and the mapping of values to pixels.
//
// Both ranges always contain zero, so both zero lines lie inside the plot
// area; an axis whose data lie on one side of zero gets a margin of a tenth
// of the data's spread on the other side. Pure computation: nothing here
// draws.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "numbers/real.hpp"
#include "numbers/sample_arrays.hpp"

// The plot area on the 640 x 480 graph screen (y grows downward).
inline constexpr std::int16_t PlotLeft = 80;
inline constexpr std::int16_t PlotTop = 20;
inline constexpr std::int16_t PlotRight = 635;
inline constexpr std::int16_t PlotBottom = 460;
inline constexpr Real PlotWidth = 555;   // PlotRight - PlotLeft
inline constexpr Real PlotHeight = 440;  // PlotBottom - PlotTop

struct AxisRange {
  Real low = -1;
  Real high = 1;
};

struct PlotRanges {
  Real XMin = -1;
  Real XMax = 1;
  Real YMin = -1;
  Real YMax = 1;
};

// A sample is in range when it is finite and its magnitude is at most
// RealMax; anything else is left out of the value range and drawn clipped
// to the frame, under the out-of-scale note. The scale keeps to the range of
// Real, in which every value is typed, so every range end and spacing the
// graph writes is a value in that range.
bool InRange(Real v);

// The time axis from the first and the last instant (the ones in between are
// not looked at).
AxisRange XRange(Real first, Real last);
// The value axis from samples 0 … n - 1 of one curve, or of two curves
// together. Out-of-range samples do not count; with none in range the axis
// runs from -1 to 1.
AxisRange YRange(const SampleArray& values, std::int16_t n);
AxisRange YRange(const SampleArray& values1, const SampleArray& values2, std::int16_t n);

// The pixel column of the time v and the pixel row of the value v, rounded
// to the nearest integer, halves away from zero. Values outside the ranges
// map outside the plot area; a result beyond the 16-bit range is held at its
// limit, and one that is not a number at all gives the left or bottom edge.
std::int16_t MapX(const PlotRanges& ranges, Real v);
std::int16_t MapY(const PlotRanges& ranges, Real v);

// Rounds to the nearest integer, halves away from zero, held within the
// 16-bit range; NaN gives fallback. The one place where a Real becomes a
// pixel coordinate.
std::int16_t RoundPixel(Real v, std::int16_t fallback);

// Pixel coordinates of a sample that may be out of range: +inf and values
// above RealMax go to the far edge of the frame (top row, right column),
// -inf and values below -RealMax to the near one (bottom row, left column),
// NaN gives MissingPixel, and a segment that touches a MissingPixel is not
// drawn.
inline constexpr std::int16_t MissingPixel = std::numeric_limits<std::int16_t>::min();
std::int16_t SampleColumn(const PlotRanges& ranges, Real t);
std::int16_t SampleRow(const PlotRanges& ranges, Real v);

// Everything a graph works out before it draws: ranges, zero positions and
// the pixel of every sample in use (entries 0 … n - 1).
using PixelArray = std::array<std::int16_t, SampleCapacity>;
struct PlotLayout {
  PlotRanges ranges;
  std::int16_t ZeroColumn = 0;
  std::int16_t ZeroRow = 0;
  PixelArray PixelX{};
  PixelArray PixelY1{};
  PixelArray PixelY2{};
  std::int16_t count = 0;  // the samples in use
  bool two_curves = false;
  // True when some sample in use is out of range.
  bool out_of_scale = false;
};

// n is held within 1 … SampleCapacity. values2 == nullptr: one curve.
void LayOutPlot(const SampleArray& times, const SampleArray& values1, const SampleArray* values2,
                std::int16_t n, PlotLayout& layout);
