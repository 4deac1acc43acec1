// The files of a kept graph as the terminal's Ios write them
// (platform/terminal/kept_graph_files.cpp): the picture drawn at 1280 x 960
// as a palette PNG, and the samples' text as it is.
#include "platform/terminal/kept_graph_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/raster/scaled_drawing.hpp"
#include "plot/curves.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/png_reader.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using Strings = std::vector<std::string>;
using testing_support::FileText;

// What the terminal's Ios write: the picture drawn at 1280 x 960, pixel for
// pixel and colour for colour, and the samples as given; a file that cannot
// be written is said, the other still written.
TEST(KeptFiles, ThePictureAt1280x960AndTheSamplesAreWritten) {
  SampleArray times{}, one{};
  for (int i = 0; i < SampleCount; ++i) {
    times[static_cast<std::size_t>(i)] = i / 100.0;
    one[static_cast<std::size_t>(i)] = (i % 50) / 10.0 - 2;
  }
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  ASSERT_EQ(io.pictures.size(), 1u);
  const platform::Picture& picture = io.pictures[0];
  testing_support::TemporaryFolder out;
  EXPECT_EQ(platform::WriteKeptGraph(picture, out.path() + "/g.png", out.path() + "/d.csv", "t,f1\n0,1\n"),
            Strings{});
  platform::Image image;
  platform::Palette palette;
  std::string error;
  ASSERT_TRUE(testing_support::ReadPalettePng(FileText(out.path() + "/g.png"), 1280, 960, image, palette, error))
      << error;
  EXPECT_TRUE(image.pixels == platform::PictureAtSize(picture, 1280, 960).pixels);
  EXPECT_EQ(palette, picture.palette);
  EXPECT_EQ(FileText(out.path() + "/d.csv"), "t,f1\n0,1\n");

  const std::string missing = out.path() + "/no/such/g.png";
  EXPECT_EQ(platform::WriteKeptGraph(picture, missing, out.path() + "/e.csv", "x"),
            Strings{"non posso scrivere " + missing + ": file o cartella inesistente"});
  EXPECT_EQ(FileText(out.path() + "/e.csv"), "x");
  EXPECT_EQ(platform::WriteKeptGraph(picture, "", "", "x"), Strings{});
}

}  // namespace
