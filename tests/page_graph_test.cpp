// What the browser page is given with a graph besides its pixels
// (platform/browser/page_graph.cpp): the size it is drawn at for a canvas,
// its texts and the curves' colours.
#include "platform/browser/page_graph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DisplayList;
using platform::Picture;
using platform::LineRole;
namespace page_graph = platform::page_graph;

TEST(PageGraph, DrawnAtTheCanvasSizeUpToTheLargestPicture) {
  struct Case {
    int width, height;  // the canvas
    int drawn_width, drawn_height;
  };
  const Case cases[] = {
      {640, 480, 640, 480},     {1024, 768, 1024, 768},   {2880, 2160, 2880, 2160},
      {4000, 3000, 2880, 2160}, {32000, 24000, 2880, 2160}, {5760, 2160, 2880, 1080},
      {2881, 2160, 2880, 2159}, {100, 10000, 21, 2160},    {0, 0, 1, 1},
      {65535, 1, 2880, 1},      {2720, 2040, 2720, 2040},
  };
  for (const Case& c : cases) {
    const auto drawn = page_graph::DrawingSize(c.width, c.height);
    EXPECT_EQ(drawn.width, c.drawn_width) << c.width << " x " << c.height;
    EXPECT_EQ(drawn.height, c.drawn_height) << c.width << " x " << c.height;
  }
}

TEST(PageGraph, TextsInTheOrderDrawnAndTheCurvesAsTheyAreDrawn) {
  Picture picture;
  DisplayList& list = picture.list;
  list.AddBar(0, 0, 639, 479, 3);
  list.AddLine(0, 0, 10, 10, 12, true, LineRole::Frame);
  list.AddText(10, 10, "GRAFICO (1:yellow,2:blue)", {}, 15);
  // The frame, zero and grid lines have colours of their own, 12, 5 and 4, which must not turn up
  // among the curves' colours.
  list.AddLine(0, 5, 10, 5, 5, false, LineRole::Zero);
  list.AddLine(0, 7, 10, 7, 4, false, LineRole::Grid);
  list.AddLine(1, 1, 2, 2, 14, false, LineRole::Curve);  // curve 1
  list.AddText(10, 470, "tempo [s], (scala 1: 1.000E-01)", {}, 15);
  list.AddLine(2, 2, 3, 3, 9, false, LineRole::Curve);   // curve 2
  // Colour 14 again: a colour already listed is not added a second time.
  list.AddLine(3, 3, 4, 4, 14, false, LineRole::Curve);
  list.AddText(20, 20, "", {}, 15);                       // nothing to say
  list.AddText(30, 30, std::string("Molteplicit\x85"), {}, 15);
  // Line breaks stand only between texts, the empty text leaves no blank line, and byte 0x85, à in
  // code page 437, comes out as U+00E0.
  EXPECT_EQ(page_graph::Texts(list), "GRAFICO (1:yellow,2:blue)\ntempo [s], (scala 1: 1.000E-01)\nMolteplicit\u00e0");
  // The order is that of first drawing, not of the numbers: 14 before 9.
  EXPECT_EQ(page_graph::CurveColours(picture), (std::vector<std::uint8_t>{14, 9}));

  // Only the zero lines and the frame: no curve to name.
  Picture lines;
  lines.list.AddLine(0, 0, 1, 1, 12, true, LineRole::Frame);
  lines.list.AddLine(0, 0, 1, 1, 5, false, LineRole::Zero);
  EXPECT_TRUE(page_graph::CurveColours(lines).empty());
  EXPECT_TRUE(page_graph::CurveColours(Picture{}).empty());
  EXPECT_EQ(page_graph::Texts(DisplayList{}), "");
}

}  // namespace
