#include "platform/raster.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

using Wide = std::int64_t;

// The one description of the visible area: every primitive clips against it.
constexpr int LastColumn = FrameWidth - 1;
constexpr int LastRow = FrameHeight - 1;

bool Visible(Wide x, Wide y) { return x >= 0 && x <= LastColumn && y >= 0 && y <= LastRow; }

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

}  // namespace

void PutPixel(Framebuffer& frame, int x, int y, std::uint8_t colour) {
  if (Visible(x, y)) frame.At(x, y) = colour;
}

// The line is stepped along its major axis, i = 0 … major, and the minor
// coordinate is minor0 + dirMinor * k(i) with
//     k(i) = floor((2 i dMinor + dMajor) / (2 dMajor)),
// the exact line rounded to the nearest pixel (halves away from the start),
// which is what Bresenham's error term computes. Because k is monotonic, the
// visible steps form one interval that follows from the four screen edges
// directly; only that interval is stepped.
void DrawLine(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const Wide ax = Bounded(x1), ay = Bounded(y1), bx = Bounded(x2), by = Bounded(y2);
  const Wide dx = bx - ax, dy = by - ay;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const Wide major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
  const Wide dMajorSigned = xMajor ? dx : dy, dMinorSigned = xMajor ? dy : dx;
  const int dirMajor = dMajorSigned < 0 ? -1 : 1;
  const int dirMinor = dMinorSigned < 0 ? -1 : 1;
  const Wide dMajor = dMajorSigned < 0 ? -dMajorSigned : dMajorSigned;
  const Wide dMinor = dMinorSigned < 0 ? -dMinorSigned : dMinorSigned;
  const Wide majorLimit = xMajor ? LastColumn : LastRow;
  const Wide minorLimit = xMajor ? LastRow : LastColumn;

  if (dMajor == 0) {
    if (Visible(ax, ay)) frame.At(static_cast<int>(ax), static_cast<int>(ay)) = colour;
    return;
  }

  Wide lo = 0, hi = 0;
  if (!StepsWithin(major0, dirMajor, dMajor, majorLimit, lo, hi)) return;

  // The range of k for which the minor coordinate is on the screen.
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
    if (Visible(x, y)) frame.At(static_cast<int>(x), static_cast<int>(y)) = colour;  // always true; kept as a guard
    major += dirMajor;
    remainder += 2 * dMinor;
    if (remainder >= denominator) {  // 2 dMinor <= denominator: one carry at most
      remainder -= denominator;
      ++k;
    }
  }
}

void DrawThickLine(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const Wide ax = Bounded(x1), ay = Bounded(y1), bx = Bounded(x2), by = Bounded(y2);
  const Wide dx = bx - ax, dy = by - ay;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  for (Wide offset = -1; offset <= 1; ++offset) {
    const Wide ox = xMajor ? 0 : offset, oy = xMajor ? offset : 0;
    DrawLine(frame, static_cast<int>(ax + ox), static_cast<int>(ay + oy), static_cast<int>(bx + ox),
             static_cast<int>(by + oy), colour);
  }
}

void FillBar(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), LastColumn);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), LastRow);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::memset(&frame.At(left, y), colour, static_cast<std::size_t>(right - left + 1));
  }
}

void ClearFrame(Framebuffer& frame, std::uint8_t colour) { frame.pixels.fill(colour); }

}  // namespace platform
