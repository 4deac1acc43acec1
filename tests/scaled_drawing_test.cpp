// The graph drawn again from its display list at the size it is shown: at
// scale 1 it is the frame itself; at every scale from 0.5 to 3 each grid
// line, zero line and frame line is there with its weight, the curve stays
// one piece, the texts keep their strokes and stay beside their frame; at
// every size the frame's corners are closed and nothing but texts lies
// outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/display_list.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"
#include "platform/raster/raster.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "plot/colours.hpp"
#include "plot/curves.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Image;
using platform::Picture;

// The one-curve graph of 1 - e^(-2t) over 0 … 2.55 s: the time axis runs
// from -0.255 to 2.55 with spacing 0.1 (25 vertical grid lines right of
// zero, 2 left of it); the values from -0.0994 to 0.994 with spacing 0.1
// (9 horizontal lines above zero, none below).
const Picture& RisingGraph() {
  static const Picture picture = [] {
    SampleArray times{}, values{};
    for (int i = 0; i < SampleCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      times[k] = 2.55 * i / (SampleCount - 1);
      values[k] = 1 - std::exp(-2 * times[k]);
    }
    auto& io = testing_support::FreshConsole();
    io.TypeLine("");
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, values, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
    EXPECT_EQ(io.pictures.size(), 1u);
    return io.pictures.empty() ? Picture{} : io.pictures[0];
  }();
  return picture;
}

// Runs of one colour along a line of pixels: their lengths in order.
template <typename PixelAt>
std::vector<int> Runs(int from, int to, std::uint8_t colour, PixelAt at) {
  std::vector<int> runs;
  int length = 0;
  for (int i = from; i <= to; ++i) {
    if (at(i) == colour) {
      ++length;
    } else if (length > 0) {
      runs.push_back(length);
      length = 0;
    }
  }
  if (length > 0) runs.push_back(length);
  return runs;
}

// The first and last index of the first run of a colour along a line.
template <typename PixelAt>
std::pair<int, int> FirstRun(int from, int to, std::uint8_t colour, PixelAt at) {
  int i = from;
  while (i <= to && at(i) != colour) ++i;
  int j = i;
  while (j + 1 <= to && at(j + 1) == colour) ++j;
  return {i, j};
}

struct Scale {
  int width, height;
  int line;     // max(1, round(s))
  double text;  // max(1, s)
};
// From s = 0.5 to 3 (396 x 297: xterm's default font at 80 x 24).
const Scale Scales[] = {{320, 240, 1, 1},    {396, 297, 1, 1},     {480, 360, 1, 1},    {960, 720, 2, 1.5},
                        {1280, 960, 2, 2},   {1600, 1200, 3, 2.5}, {1920, 1440, 3, 3}};

TEST(ScaledDrawing, AtScaleOneItIsTheFrame) {
  const Picture& picture = RisingGraph();
  const Image image = platform::DrawAtSize(picture.list, 640, 480);
  EXPECT_TRUE(image == platform::DrawFrame(picture.list));
}

TEST(ScaledDrawing, EveryLineKeepsItsPlaceAndWeight) {
  const Picture& picture = RisingGraph();
  for (const Scale& scale : Scales) {
    SCOPED_TRACE(std::to_string(scale.width) + "x" + std::to_string(scale.height));
    const Image image = platform::DrawAtSize(picture.list, scale.width, scale.height);
    const int w = scale.line;
    auto row = [&](int y) { return [&image, y](int x) { return image.At(x, y); }; };
    auto column = [&](int x) { return [&image, x](int y) { return image.At(x, y); }; };
    // The left and top frame lines: the first light red runs from the edge,
    // the narrowest of those along the middle third (a grid line that meets
    // the frame makes the run longer).
    std::pair<int, int> left{0, scale.width}, top{0, scale.height};
    for (int k = scale.height / 3; k < 2 * scale.height / 3; ++k) {
      const auto run = FirstRun(0, scale.width - 1, FrameColour, row(k));
      if (run.second - run.first < left.second - left.first) left = run;
    }
    for (int k = scale.width / 3; k < 2 * scale.width / 3; ++k) {
      const auto run = FirstRun(0, scale.height - 1, FrameColour, column(k));
      if (run.second - run.first < top.second - top.first) top = run;
    }
    const auto [left_from, left_to] = left;
    const auto [top_from, top_to] = top;
    EXPECT_EQ(left_to - left_from + 1, 3 * w) << "left frame line";
    EXPECT_EQ(top_to - top_from + 1, 3 * w) << "top frame line";
    const auto [zero_x_from, zero_x_to] = FirstRun(0, scale.width - 1, ZeroLineColour, row(top_to + 2));
    EXPECT_EQ(zero_x_to - zero_x_from + 1, 3 * w) << "vertical zero line";
    // Between the left frame and the vertical zero line: the 2 grid lines
    // left of zero cross every row; halfway between them and the frame
    // stands a column with only the horizontal lines.
    const int scan_x = (left_to + zero_x_from) / 2;
    const auto [zero_y_from, zero_y_to] = FirstRun(0, scale.height - 1, ZeroLineColour, column(scan_x));
    EXPECT_EQ(zero_y_to - zero_y_from + 1, 3 * w) << "horizontal zero line";
    const std::vector<int> horizontal = Runs(top_to + 1, zero_y_from - 1, GridColour, column(scan_x));
    EXPECT_EQ(horizontal, std::vector<int>(9, w)) << "horizontal grid lines above zero";
    // Between the zero line and the bottom frame: only vertical lines.
    const auto [bottom_from, bottom_to] = FirstRun(zero_y_to + 1, scale.height - 1, FrameColour, column(scan_x));
    EXPECT_EQ(bottom_to - bottom_from + 1, 3 * w) << "bottom frame line";
    const int scan_y = (zero_y_to + bottom_from) / 2;
    const std::vector<int> vertical = Runs(left_to + 1, zero_x_from - 1, GridColour, row(scan_y));
    EXPECT_EQ(vertical, std::vector<int>(2, w)) << "vertical grid lines left of zero";
    // The right frame: the last light red pixels of the row.
    int right_to = scale.width - 1;
    while (right_to > zero_x_to && image.At(right_to, scan_y) != FrameColour) --right_to;
    const int right_from = right_to - 3 * w + 1;
    EXPECT_EQ(Runs(right_from, right_to, FrameColour, row(scan_y)), std::vector<int>{3 * w}) << "right frame line";
    const std::vector<int> right_of_zero = Runs(zero_x_to + 1, right_from - 1, GridColour, row(scan_y));
    EXPECT_EQ(right_of_zero, std::vector<int>(25, w)) << "vertical grid lines right of zero";
  }
}

// The pixels of a colour, and whether they are one 8-connected piece.
bool OnePiece(const Image& image, std::uint8_t colour, int& count) {
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) == colour) pixels.insert({x, y});
  count = static_cast<int>(pixels.size());
  if (pixels.empty()) return false;
  std::vector<std::pair<int, int>> stack = {*pixels.begin()};
  std::set<std::pair<int, int>> seen = {*pixels.begin()};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const std::pair<int, int> next{x + dx, y + dy};
        if (pixels.count(next) != 0 && seen.insert(next).second) stack.push_back(next);
      }
  }
  return seen.size() == pixels.size();
}

TEST(ScaledDrawing, TheCurveStaysOnePiece) {
  const Picture& picture = RisingGraph();
  for (const Scale& scale : Scales) {
    SCOPED_TRACE(std::to_string(scale.width) + "x" + std::to_string(scale.height));
    int count = 0;
    EXPECT_TRUE(OnePiece(platform::DrawAtSize(picture.list, scale.width, scale.height), FirstCurveColour, count));
    // 200 segments over about 505 x 440 pixels of the frame: never fewer
    // pixels than columns it crosses.
    EXPECT_GT(count, 505 * scale.width / 640 * 9 / 10);
  }
}

// The bounding box of a colour's pixels within rows [top, bottom).
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};
Ink InkOf(const Image& image, std::uint8_t colour, int top, int bottom) {
  Ink ink;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) == colour) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

TEST(ScaledDrawing, TextsKeepEveryStrokeAndNeverShrink) {
  const Picture& picture = RisingGraph();
  const Image reference = platform::DrawFrame(picture.list);
  const Ink title = InkOf(reference, TextColour, 0, 19);  // above the top frame line
  ASSERT_GT(title.count, 100);
  for (const Scale& scale : Scales) {
    SCOPED_TRACE(std::to_string(scale.width) + "x" + std::to_string(scale.height));
    const Image image = platform::DrawAtSize(picture.list, scale.width, scale.height);
    const double s = static_cast<double>(scale.width) / 640;
    const auto [top_from, top_to] = FirstRun(0, scale.height - 1, FrameColour, [&](int y) { return image.At(scale.width / 2, y); });
    const Ink shown = InkOf(image, TextColour, 0, top_from);
    if (s < 1) {
      // Drawn at its own size, stroke for stroke: the same pixels, moved.
      ASSERT_EQ(shown.right - shown.left, title.right - title.left);
      ASSERT_EQ(shown.bottom - shown.top, title.bottom - title.top);
      int differ = 0;
      for (int y = 0; y <= title.bottom - title.top; ++y)
        for (int x = 0; x <= title.right - title.left; ++x)
          differ += (reference.At(title.left + x, title.top + y) == TextColour) !=
                    (image.At(shown.left + x, shown.top + y) == TextColour);
      EXPECT_EQ(differ, 0);
    } else {
      // s times as large, strokes max(1, round(s)) wide.
      EXPECT_NEAR(shown.right - shown.left + 1, s * (title.right - title.left + 1), scale.line + 1);
      EXPECT_NEAR(shown.bottom - shown.top + 1, s * (title.bottom - title.top + 1), scale.line + 1);
      EXPECT_GE(shown.count, static_cast<int>(title.count * s * scale.line * 0.8));
    }
  }
}

TEST(ScaledDrawing, TextsStayBesideTheirFrameAndApart) {
  const Picture& picture = RisingGraph();
  for (const Scale& scale : Scales) {
    SCOPED_TRACE(std::to_string(scale.width) + "x" + std::to_string(scale.height));
    const platform::ScaledLayout layout = platform::LayoutForSize(picture.list, scale.width, scale.height);
    const double t = scale.text;
    EXPECT_EQ(layout.text_scale, t);
    const std::vector<platform::TextItem> items = platform::ScaledTextItems(picture.list, layout);
    ASSERT_EQ(items.size(), 8u);  // title, 2 captions, 4 range ends, "0"
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Each text t times its frame size; the ink ends one text pixel before
      // the box's right and bottom edges, or turned, its right and top.
      const platform::TextItem& item = items[i];
      const bool turned = i == 2;  // the caption of the values, bottom to top
      EXPECT_EQ(item.width, t * item.reference.Width()) << "text " << i;
      EXPECT_EQ(item.height, t * item.reference.Height()) << "text " << i;
      EXPECT_EQ(item.inset.left, 0) << "text " << i;
      EXPECT_EQ(item.inset.right, t) << "text " << i;
      EXPECT_EQ(item.inset.top, turned ? t : 0) << "text " << i;
      EXPECT_EQ(item.inset.bottom, turned ? 0 : t) << "text " << i;
    }
    const std::vector<platform::Obstacle> lines = platform::ThickLines(picture.list, layout);
    const platform::Box bounds{0, 0, static_cast<double>(scale.width), static_cast<double>(scale.height)};
    const std::vector<platform::Box> boxes = platform::PlaceTexts(items, lines, layout.x, layout.y, t, bounds);
    auto overlap = [](const platform::Box& a, const platform::Box& b) {
      return a.left < b.right - 1e-9 && b.left < a.right - 1e-9 && a.top < b.bottom - 1e-9 && b.top < a.bottom - 1e-9;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const platform::Box ink{boxes[i].left + items[i].inset.left, boxes[i].top + items[i].inset.top,
                              boxes[i].right - items[i].inset.right, boxes[i].bottom - items[i].inset.bottom};
      EXPECT_GE(boxes[i].left, 0);
      EXPECT_GE(boxes[i].top, 0);
      EXPECT_LE(boxes[i].right, scale.width);
      EXPECT_LE(boxes[i].bottom, scale.height);
      for (const platform::Obstacle& line : lines) {
        if (overlap(items[i].ink, line.reference)) continue;
        EXPECT_FALSE(overlap(ink, line.target)) << "text " << i << " on a thick line";
      }
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_FALSE(overlap(boxes[i], boxes[j])) << "texts " << i << " and " << j;
      }
    }
  }
}

// The program's two-curve graph of two decaying oscillations, with the
// legend in its title.
const Picture& TwoCurveGraph() {
  static const Picture picture = [] {
    SampleArray times{}, values1{}, values2{};
    for (int i = 0; i < SampleCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      times[k] = 2.55 * i / (SampleCount - 1);
      values1[k] = 4.2 * std::sin(6 * times[k]);
      values2[k] = 3 * std::exp(-times[k]) * std::sin(6 * times[k]);
    }
    auto& io = testing_support::FreshConsole();
    io.TypeLine("");
    testing_support::InResourceFolder folder;
    PlotTwoCurves(times, values1, values2, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
    EXPECT_EQ(io.pictures.size(), 1u);
    return io.pictures.empty() ? Picture{} : io.pictures[0];
  }();
  return picture;
}

TEST(ScaledDrawing, TextFormsAreWholePartsOfTheText) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"tempo [s], (scala 1: 1.000E-01)", {"tempo [s], (scala 1: 1.000E-01)", "(scala 1: 1.000E-01)", "tempo [s]"}},
      {"GRAFICO DELLE ANTITRASFORMATE (1:yellow,2:blue)",
       {"GRAFICO DELLE ANTITRASFORMATE (1:yellow,2:blue)", "(1:yellow,2:blue)", "GRAFICO DELLE ANTITRASFORMATE"}},
      {"-2.550E-01", {"-2.550E-01"}},
      {"valori fuori scala", {"valori fuori scala"}},
  };
  for (const auto& [text, forms] : cases) EXPECT_EQ(platform::TextForms(text), forms) << text;
}

TEST(ScaledDrawing, NoTextOverAnotherNorCutAtAnySize) {
  // From xterm's 53 x 15 cells of 6 x 13 (240 x 182) up: every text shown
  // whole in one of its forms, inside the picture, apart from every other by
  // half a letter across; from 480 x 360 on, every text in full.
  const std::pair<int, int> sizes[] = {{240, 182}, {280, 210}, {320, 240}, {360, 270}, {402, 299},
                                       {480, 360}, {612, 456}, {960, 720}, {1302, 975}};
  for (const Picture* picture : {&RisingGraph(), &TwoCurveGraph()}) {
    std::vector<std::string> texts;
    for (const platform::DrawCommand& c : picture->list.commands) {
      if (c.kind == platform::DrawKind::Text) texts.push_back(c.text);
    }
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      const platform::ScaledLayout layout = platform::LayoutForSize(picture->list, width, height);
      const std::vector<platform::ShownText> shown = platform::ShownTexts(picture->list, layout);
      ASSERT_EQ(shown.size(), texts.size());
      const double gap = 3 * layout.text_scale;
      int numbers = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].text.empty()) continue;
        const std::vector<std::string> forms = platform::TextForms(texts[i]);
        EXPECT_NE(std::find(forms.begin(), forms.end(), shown[i].text), forms.end()) << shown[i].text;
        if (width >= 480) {
          EXPECT_EQ(shown[i].text, texts[i]);
        }
        numbers += shown[i].text.find('E') != std::string::npos && shown[i].text.size() == 10;
        const platform::Box& a = shown[i].box;
        EXPECT_GE(a.left, -1e-9) << shown[i].text;
        EXPECT_GE(a.top, -1e-9) << shown[i].text;
        EXPECT_LE(a.right, width + 1e-9) << shown[i].text;
        EXPECT_LE(a.bottom, height + 1e-9) << shown[i].text;
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          if (shown[j].text.empty()) continue;
          const platform::Box& b = shown[j].box;
          const bool apart = a.right + gap <= b.left + 1e-6 || b.right + gap <= a.left + 1e-6 ||
                             a.bottom <= b.top + 1e-6 || b.bottom <= a.top + 1e-6;
          EXPECT_TRUE(apart) << shown[i].text << " / " << shown[j].text;
        }
      }
      EXPECT_EQ(numbers, 4) << "the four range ends";
    }
  }
}

}  // namespace

namespace {

// The frame's outer rectangle where the layout draws it, as edges: the
// brushes of the four frame lines together.
platform::Box FrameAtTarget(const platform::DisplayList& list, const platform::ScaledLayout& layout) {
  const std::vector<platform::Obstacle> lines = platform::ThickLines(list, layout);
  platform::Box outer{1e9, 1e9, -1e9, -1e9};
  std::size_t next = 0;
  for (const platform::DrawCommand& command : list.commands) {
    if (command.kind != platform::DrawKind::Line) continue;
    if (command.role != platform::LineRole::Frame && command.role != platform::LineRole::Zero) continue;
    const platform::Box& target = lines[next++].target;
    if (command.role != platform::LineRole::Frame) continue;
    outer = {std::min(outer.left, target.left), std::min(outer.top, target.top), std::max(outer.right, target.right),
             std::max(outer.bottom, target.bottom)};
  }
  return outer;
}

// Sizes from a quarter of the frame to six times it, whole scales and not,
// of the frame's shape and wider or taller; among them kitty's block at a
// scale of about 2.1 (1344 x 1008) and the kept PNG's 1280 x 960.
std::vector<std::pair<int, int>> FrameSizes() {
  std::vector<std::pair<int, int>> sizes = {{160, 120}, {320, 240}, {321, 199}, {396, 297}, {639, 479},
                                            {641, 481}, {700, 480}, {960, 720}, {1280, 960}, {1344, 1008},
                                            {1342, 1012}, {1900, 1050}, {1920, 1080}, {2560, 1920}, {3840, 2160},
                                            {3840, 2880}};
  for (int width = 320; width <= 3840; width += 293) {
    for (const int height : {width * 3 / 4, width * 9 / 16 + 7, width - 11}) sizes.push_back({width, height});
  }
  return sizes;
}

// At every size but the frame's own, the four corners of the frame are
// closed (every pixel of each corner's square, a thick line wide, is the
// frame's colour where no curve nor text is drawn over it), and nothing of
// the picture but its texts lies outside the frame's outer rectangle: the
// background bar, the grid, the zero lines and the curves stay within it.
TEST(ScaledDrawing, TheFrameIsWholeAtEverySize) {
  for (const Picture* picture : {&RisingGraph(), &TwoCurveGraph()}) {
    platform::DisplayList shapes = picture->list;
    std::erase_if(shapes.commands, [](const platform::DrawCommand& c) { return c.kind == platform::DrawKind::Text; });
    platform::DisplayList without_curves = shapes;
    std::erase_if(without_curves.commands,
                  [](const platform::DrawCommand& c) { return c.role == platform::LineRole::Curve; });
    for (const auto& [width, height] : FrameSizes()) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      const platform::ScaledLayout layout = platform::LayoutForSize(picture->list, width, height);
      const platform::Box frame = FrameAtTarget(picture->list, layout);
      const int left = static_cast<int>(frame.left), top = static_cast<int>(frame.top);
      const int right = static_cast<int>(frame.right), bottom = static_cast<int>(frame.bottom);
      ASSERT_GE(left, 0);
      ASSERT_GE(top, 0);
      ASSERT_LE(right, width);
      ASSERT_LE(bottom, height);
      const int t = layout.thick_width;
      const Image image = platform::DrawAtSize(without_curves, width, height);
      const std::pair<int, int> corners[] = {{left, top}, {right - t, top}, {left, bottom - t}, {right - t, bottom - t}};
      for (const auto& [x0, y0] : corners) {
        int open = 0;
        for (int y = y0; y < y0 + t; ++y)
          for (int x = x0; x < x0 + t; ++x) open += image.At(x, y) != FrameColour;
        EXPECT_EQ(open, 0) << "the corner at " << x0 << ", " << y0;
      }
      const Image drawn = platform::DrawAtSize(shapes, width, height);
      int outside = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          outside += (x < left || x >= right || y < top || y >= bottom) && drawn.At(x, y) != ScreenColour;
      EXPECT_EQ(outside, 0) << "pixels outside the frame " << left << ", " << top << " ... " << right << ", " << bottom;
    }
  }
}

// At the frame's own size the frame is as designed: three one-pixel lines
// side by side for each side, which leave the outermost pixel of every
// corner open.
TEST(ScaledDrawing, AtTheFramesOwnSizeItsCornersAreAsDrawn) {
  const Image image = platform::DrawFrame(RisingGraph().list);
  const std::pair<int, int> outermost[] = {{79, 19}, {636, 19}, {79, 461}, {636, 461}};
  for (const auto& [x, y] : outermost) {
    EXPECT_EQ(image.At(x, y), ScreenColour) << x << ", " << y;
    const int inward_x = x < 320 ? 1 : -1, inward_y = y < 240 ? 1 : -1;
    EXPECT_EQ(image.At(x + inward_x, y), FrameColour) << x << ", " << y;
    EXPECT_EQ(image.At(x, y + inward_y), FrameColour) << x << ", " << y;
  }
}

}  // namespace
