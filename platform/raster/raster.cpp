#include "platform/raster/raster.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

using Wide = std::int64_t;

// Coordinates are 16-bit values plus small text offsets; the stepping below
// multiplies differences, so anything beyond this bound is pulled in to it
// first (no caller comes near it, and the products stay far inside 64 bits).
constexpr Wide CoordinateBound = Wide{1} << 28;
Wide Bounded(int v) { return std::clamp<Wide>(v, -CoordinateBound, CoordinateBound); }

Wide CeilDiv(Wide a, Wide b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// The indices i in [0, steps] whose coordinate start + dir * i lies in
// [0, limit]; false when there are none.
bool StepsWithin(Wide start, int dir, Wide steps, Wide limit, Wide& lo, Wide& hi) {
  Wide a = dir > 0 ? -start : start - limit;
  Wide b = dir > 0 ? limit - start : start;
  lo = std::max<Wide>(a, 0);
  hi = std::min<Wide>(b, steps);
  return lo <= hi;
}

// The one description of what may be drawn: points (x, y) with
// x_low <= x <= x_high and y_low <= y <= y_high. For a single pixel that is
// the image; for a brush it reaches out by the brush's size, so that a
// brush partly on the image still paints its visible part.
struct Window {
  Wide x_low, x_high, y_low, y_high;
  bool Holds(Wide x, Wide y) const { return x >= x_low && x <= x_high && y >= y_low && y <= y_high; }
};

Window ImageWindow(const Image& image) { return {0, image.width - 1, 0, image.height - 1}; }

// The line is stepped along its major axis, i = 0 … major, and the minor
// coordinate is minor0 + dirMinor * k(i) with
//     k(i) = floor((2 i dMinor + dMajor) / (2 dMajor)),
// the exact line rounded to the nearest point (halves away from the start),
// which is what Bresenham's error term computes. Because k is monotonic, the
// steps inside the window form one interval that follows from its four
// edges directly; only that interval is stepped, and `plot` gets each point.
template <typename Plot>
void StepLine(int x1, int y1, int x2, int y2, const Window& window, Plot plot) {
  // Everything relative to the window's top left corner.
  const Wide ax = Bounded(x1) - window.x_low, ay = Bounded(y1) - window.y_low;
  const Wide bx = Bounded(x2) - window.x_low, by = Bounded(y2) - window.y_low;
  const Wide dx = bx - ax, dy = by - ay;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const Wide major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
  const Wide dMajorSigned = xMajor ? dx : dy, dMinorSigned = xMajor ? dy : dx;
  const int dirMajor = dMajorSigned < 0 ? -1 : 1;
  const int dirMinor = dMinorSigned < 0 ? -1 : 1;
  const Wide dMajor = dMajorSigned < 0 ? -dMajorSigned : dMajorSigned;
  const Wide dMinor = dMinorSigned < 0 ? -dMinorSigned : dMinorSigned;
  const Wide columns = window.x_high - window.x_low, rows = window.y_high - window.y_low;
  const Wide majorLimit = xMajor ? columns : rows;
  const Wide minorLimit = xMajor ? rows : columns;

  if (dMajor == 0) {
    if (ax >= 0 && ax <= columns && ay >= 0 && ay <= rows) plot(ax + window.x_low, ay + window.y_low);
    return;
  }

  Wide lo = 0, hi = 0;
  if (!StepsWithin(major0, dirMajor, dMajor, majorLimit, lo, hi)) return;

  // The range of k for which the minor coordinate is in the window.
  Wide kLo = 0, kHi = 0;
  if (!StepsWithin(minor0, dirMinor, dMinor, minorLimit, kLo, kHi)) return;
  if (dMinor > 0) {
    // k(i) >= kLo  <=>  i >= (2 kLo - 1) dMajor / (2 dMinor)
    if (kLo > 0) lo = std::max(lo, CeilDiv((2 * kLo - 1) * dMajor, 2 * dMinor));
    // k(i) <= kHi  <=>  i < (2 kHi + 1) dMajor / (2 dMinor)
    hi = std::min(hi, CeilDiv((2 * kHi + 1) * dMajor, 2 * dMinor) - 1);
  }
  if (lo > hi) return;

  const Wide denominator = 2 * dMajor;
  Wide numerator = 2 * lo * dMinor + dMajor;
  Wide k = numerator / denominator;
  Wide remainder = numerator % denominator;
  Wide major = major0 + dirMajor * lo;
  for (Wide i = lo; i <= hi; ++i) {
    const Wide minor = minor0 + dirMinor * k;
    const Wide x = xMajor ? major : minor, y = xMajor ? minor : major;
    plot(x + window.x_low, y + window.y_low);
    major += dirMajor;
    remainder += 2 * dMinor;
    if (remainder >= denominator) {  // 2 dMinor <= denominator: one carry at most
      remainder -= denominator;
      ++k;
    }
  }
}

}  // namespace

void PutPixel(Image& image, int x, int y, std::uint8_t colour) {
  if (ImageWindow(image).Holds(x, y)) image.At(x, y) = colour;
}

void DrawLine(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const Window window = ImageWindow(image);
  StepLine(x1, y1, x2, y2, window, [&](Wide x, Wide y) {
    if (window.Holds(x, y)) image.At(static_cast<int>(x), static_cast<int>(y)) = colour;  // always true; kept as a guard
  });
}

void DrawThickLine(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const Wide ax = Bounded(x1), ay = Bounded(y1), bx = Bounded(x2), by = Bounded(y2);
  const Wide dx = bx - ax, dy = by - ay;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  for (Wide offset = -1; offset <= 1; ++offset) {
    const Wide ox = xMajor ? 0 : offset, oy = xMajor ? offset : 0;
    DrawLine(image, static_cast<int>(ax + ox), static_cast<int>(ay + oy), static_cast<int>(bx + ox),
             static_cast<int>(by + oy), colour);
  }
}

void FillBar(Image& image, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), image.width - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), image.height - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::memset(&image.At(left, y), colour, static_cast<std::size_t>(right - left + 1));
  }
}

void DrawBrushLine(Image& image, int x1, int y1, int x2, int y2, int brush_width, int brush_height,
                   std::uint8_t colour) {
  brush_width = std::max(brush_width, 1);
  brush_height = std::max(brush_height, 1);
  if (x1 == x2 || y1 == y2) {  // along an axis the brush sweeps one rectangle
    FillBar(image, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + brush_width - 1,
            std::max(y1, y2) + brush_height - 1, colour);
    return;
  }
  const Window reach{1 - brush_width, image.width - 1, 1 - brush_height, image.height - 1};
  StepLine(x1, y1, x2, y2, reach, [&](Wide x, Wide y) {
    FillBar(image, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + brush_width - 1,
            static_cast<int>(y) + brush_height - 1, colour);
  });
}

}  // namespace platform
