// The raster primitives: lines with both end points, thick lines, bars with
// their corners, and clipping that keeps exactly the visible pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/raster/framebuffer.hpp"
#include "platform/raster/raster.hpp"

namespace {

using platform::FrameHeight;
using platform::Image;
using platform::FrameWidth;
using Pixel = std::pair<int, int>;

std::unique_ptr<Image> Blank() { return std::make_unique<Image>(platform::FrameImage()); }

std::set<Pixel> Lit(const Image& frame) {
  std::set<Pixel> lit;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      if (frame.At(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// Bresenham's algorithm with its classic error term, unclipped, every pixel
// kept if it is on the screen: the reference the clipped line must match.
std::set<Pixel> ReferenceLine(long x1, long y1, long x2, long y2) {
  std::set<Pixel> pixels;
  const long dx = std::labs(x2 - x1), dy = std::labs(y2 - y1);
  const long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  const bool xMajor = dx >= dy;
  const long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  long x = x1, y = y1;
  long error = 2 * minor - major;  // decides at every step whether the minor coordinate moves
  for (long i = 0; i <= major; ++i) {
    if (x >= 0 && x < FrameWidth && y >= 0 && y < FrameHeight) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
    if (error >= 0 && major > 0) {
      // A tie (error 0 at the half-way point) moves the minor coordinate on.
      if (xMajor) y += sy; else x += sx;
      error -= 2 * major;
    }
    if (xMajor) x += sx; else y += sy;
    error += 2 * minor;
  }
  return pixels;
}

struct LineCase {
  int x1, y1, x2, y2;
};

TEST(RasterLine, DrawsBothEndPointsAndOnePixelPerStep) {
  const LineCase cases[] = {
      {10, 10, 10, 10},  {10, 10, 50, 10},  {50, 10, 10, 10},  {10, 10, 10, 60},   {10, 60, 10, 10},
      {0, 0, 639, 479},  {639, 0, 0, 479},  {100, 100, 103, 200}, {100, 200, 300, 201}, {5, 7, 13, 3},
      {300, 300, 200, 250}, {80, 460, 635, 20}, {1, 1, 2, 2},   {20, 30, 21, 30},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    auto frame = Blank();
    platform::DrawLine(*frame, c.x1, c.y1, c.x2, c.y2, 14);
    EXPECT_EQ(frame->At(c.x1, c.y1), 14);
    EXPECT_EQ(frame->At(c.x2, c.y2), 14);
    const std::set<Pixel> lit = Lit(*frame);
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(steps + 1));
    // Each pixel lies within half a pixel of the exact line, across the main direction.
    const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
    for (const auto& [x, y] : lit) {
      if (steps == 0) break;
      const double t = xMajor ? double(x - c.x1) / (c.x2 - c.x1) : double(y - c.y1) / (c.y2 - c.y1);
      const double exact = xMajor ? c.y1 + t * (c.y2 - c.y1) : c.x1 + t * (c.x2 - c.x1);
      EXPECT_LE(std::abs((xMajor ? y : x) - exact), 0.5) << x << "," << y;
    }
    EXPECT_EQ(lit, ReferenceLine(c.x1, c.y1, c.x2, c.y2));
  }
}

TEST(RasterLine, ClippedLinesKeepExactlyTheVisiblePixels) {
  // A fixed pseudo-random table of lines reaching well past every edge, and
  // a few that span the whole 16-bit range.
  std::vector<LineCase> cases = {
      {-32768, -32768, 32767, 32767}, {-32768, 240, 32767, 240}, {320, -32768, 320, 32767},
      {-32768, 32767, 32767, -32768}, {-30000, 100, 30000, 101}, {700, -5, -60, 500},
      {-1, -1, -1, 479},             {640, 0, 640, 479},        {0, 480, 639, 480},
      {-5, 10, 5, 10},               {639, 479, 700, 500},      {-100, -100, 0, 0},
  };
  std::uint32_t seed = 12345;
  const auto next = [&seed](int span, int offset) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(span)) + offset;
  };
  for (int n = 0; n < 600; ++n) cases.push_back({next(2000, -700), next(1800, -650), next(2000, -700), next(1800, -650)});
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    auto frame = Blank();
    platform::DrawLine(*frame, c.x1, c.y1, c.x2, c.y2, 3);
    ASSERT_EQ(Lit(*frame), ReferenceLine(c.x1, c.y1, c.x2, c.y2));
  }
}

TEST(RasterLine, PixelsOffTheScreenAreIgnored) {
  auto frame = Blank();
  const Pixel outside[] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, -32768}, {32767, 32767}};
  for (const auto& [x, y] : outside) platform::PutPixel(*frame, x, y, 15);
  platform::DrawLine(*frame, -50, -50, -10, 400, 15);   // left of the screen
  platform::DrawLine(*frame, 0, 481, 639, 32767, 15);   // below it
  platform::DrawThickLine(*frame, 650, 0, 700, 479, 15);
  platform::FillBar(*frame, -100, -100, -1, 479, 15);
  platform::FillBar(*frame, 0, 480, 639, 600, 15);
  EXPECT_TRUE(Lit(*frame).empty());
  platform::PutPixel(*frame, 639, 479, 15);
  platform::PutPixel(*frame, 0, 0, 15);
  EXPECT_EQ(Lit(*frame), (std::set<Pixel>{{0, 0}, {639, 479}}));
}

TEST(RasterThickLine, IsThreeParallelLinesAcrossTheMainDirection) {
  struct ThickCase {
    LineCase line;
    bool rows;  // offset in y (mostly horizontal) rather than in x
  };
  const ThickCase cases[] = {
      {{80, 20, 635, 20}, true},    {{635, 20, 635, 460}, false}, {{635, 460, 80, 460}, true},
      {{80, 460, 80, 20}, false},   {{100, 100, 200, 150}, true}, {{100, 100, 150, 200}, false},
      {{100, 100, 200, 200}, true}, {{300, 300, 300, 300}, true},
  };
  for (const ThickCase& c : cases) {
    const LineCase& l = c.line;
    SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2);
    auto frame = Blank();
    platform::DrawThickLine(*frame, l.x1, l.y1, l.x2, l.y2, 12);
    std::set<Pixel> expected;
    for (int offset = -1; offset <= 1; ++offset) {
      const int ox = c.rows ? 0 : offset, oy = c.rows ? offset : 0;
      const std::set<Pixel> one = ReferenceLine(l.x1 + ox, l.y1 + oy, l.x2 + ox, l.y2 + oy);
      expected.insert(one.begin(), one.end());
    }
    EXPECT_EQ(Lit(*frame), expected);
  }
  // A short slope, by hand: the middle line steps up at x = 101 (a tie moves
  // on) and at x = 103, and the other two lie one row above and below it.
  auto slope = Blank();
  platform::DrawThickLine(*slope, 100, 100, 104, 102, 12);
  EXPECT_EQ(Lit(*slope), (std::set<Pixel>{{100, 99},  {100, 100}, {100, 101}, {101, 100}, {101, 101},
                                          {101, 102}, {102, 100}, {102, 101}, {102, 102}, {103, 101},
                                          {103, 102}, {103, 103}, {104, 101}, {104, 102}, {104, 103}}));
  // The frame's top edge: rows 19, 20 and 21 from column 80 to 635, nothing beside.
  auto frame = Blank();
  platform::DrawThickLine(*frame, 80, 20, 635, 20, 12);
  for (int y = 17; y <= 23; ++y) {
    for (int x = 78; x <= 637; ++x) {
      const bool inside = y >= 19 && y <= 21 && x >= 80 && x <= 635;
      ASSERT_EQ(frame->At(x, y), inside ? 12 : 0) << x << "," << y;
    }
  }
}

TEST(RasterBar, FillsCornersIncludedInEitherOrderAndClips) {
  const struct {
    LineCase corners;
    int left, top, right, bottom;  // the visible result; left > right: nothing
  } cases[] = {
      {{80, 20, 635, 460}, 80, 20, 635, 460},
      {{635, 460, 80, 20}, 80, 20, 635, 460},
      {{10, 30, 10, 30}, 10, 30, 10, 30},
      {{-20, -20, 5, 6}, 0, 0, 5, 6},
      {{630, 470, 900, 900}, 630, 470, 639, 479},
      {{-32768, -32768, 32767, 32767}, 0, 0, 639, 479},
      {{700, 10, 800, 20}, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto frame = Blank();
    platform::FillBar(*frame, c.corners.x1, c.corners.y1, c.corners.x2, c.corners.y2, 3);
    std::set<Pixel> expected;
    for (int y = c.top; c.left <= c.right && y <= c.bottom; ++y) {
      for (int x = c.left; x <= c.right; ++x) expected.insert({x, y});
    }
    EXPECT_EQ(Lit(*frame), expected) << c.corners.x1 << "," << c.corners.y1;
  }
}

}  // namespace
