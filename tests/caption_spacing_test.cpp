// The grid spacing that the axis captions hand on as numbers: plot/grid.cpp
// says it of each caption it draws (GfxCaptionSpacing), and
// platform/graphics/gfx.cpp records it on the caption's text in the display
// list, where the braille cells find it.
#include <gtest/gtest.h>

#include <string>

#include "platform/raster/display_list.hpp"
#include "platform/raster/picture.hpp"
#include "plot/gfx.hpp"
#include "plot/grid.hpp"
#include "plot/ranges.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::DrawCommand;
using platform::DrawKind;
using platform::TextRole;

TEST(CaptionSpacing, EachCaptionCarriesTheSpacingItShowsAndNoOtherTextDoes) {
  testing_support::FreshConsole();
  GfxOpen(GraphDevice, GraphMode, ANTI_RESOURCE_DIR);
  ASSERT_NE(testing_support::ShownPicture(), nullptr);
  PlotRanges ranges;
  ranges.XMin = -0.255, ranges.XMax = 2.55, ranges.YMin = -3e-7, ranges.YMax = 3e-6;
  const GridSteps steps{0.1, 5e-8};
  DrawLabels(ranges, steps, 130, 400, "GRAFICO", "tempo [s]", "valori", false);
  int captions = 0;
  for (const DrawCommand& c : testing_support::ShownPicture()->list.commands) {
    ASSERT_EQ(c.kind, DrawKind::Text);
    if (c.text_role == TextRole::TimeScale) {
      ++captions;
      EXPECT_EQ(c.text, "tempo [s], (scala 1: 1.000E-01)");
      EXPECT_EQ(c.grid_spacing, 0.1);
    } else if (c.text_role == TextRole::ValueScale) {
      ++captions;
      EXPECT_EQ(c.text, "valori, (scala 1: 5.000E-08)");
      EXPECT_EQ(c.grid_spacing, 5e-8);
    } else {
      EXPECT_EQ(c.grid_spacing, 0) << c.text;
    }
  }
  EXPECT_EQ(captions, 2);
  GfxClose();
}

TEST(CaptionSpacing, SaidOfAnythingButATextItIsNotRecorded) {
  testing_support::FreshConsole();
  GfxOpen(GraphDevice, GraphMode, ANTI_RESOURCE_DIR);
  const platform::Picture* picture = testing_support::ShownPicture();
  ASSERT_NE(picture, nullptr);
  GfxCaptionSpacing(0.5);  // nothing drawn yet
  EXPECT_TRUE(picture->list.commands.empty());
  GfxText(10, 10, "valori, (scala 1: 5.000E-01)");
  GfxLine(80, 20, 635, 20);
  GfxCaptionSpacing(0.5);  // the last thing drawn is a line
  ASSERT_EQ(picture->list.commands.size(), 2u);
  EXPECT_EQ(picture->list.commands[0].grid_spacing, 0);
  EXPECT_EQ(picture->list.commands[1].grid_spacing, 0);
  GfxText(10, 30, "valori, (scala 1: 5.000E-01)");
  GfxCaptionSpacing(0.5);
  EXPECT_EQ(picture->list.commands[2].grid_spacing, 0.5);
  GfxClose();
}

}  // namespace
