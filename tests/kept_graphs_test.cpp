// The graphs kept with --png and --csv: the options, the numbered file
// names, the samples as CSV, and whole graphs written while shown.
#include "plot/kept_graphs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/raster/scaled_drawing.hpp"
#include "platform/run_state.hpp"
#include "platform/terminal/file_output.hpp"
#include "platform/terminal/graph_file_options.hpp"
#include "platform/terminal/kept_graph_files.hpp"
#include "plot/curves.hpp"
#include "tests/support/png_reader.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using Strings = std::vector<std::string>;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GraphFileOptions, TakesItsOptionsAndLeavesTheRest) {
  const struct {
    Strings arguments;
    bool ok;
    std::string png, csv, error;
    Strings rest;
  } cases[] = {
      {{}, true, "", "", "", {}},
      {{"--png", "g.png"}, true, "g.png", "", "", {}},
      {{"--csv=d.csv", "--png=g.png"}, true, "g.png", "d.csv", "", {}},
      {{"F1", "--png", "--csv", "x"}, true, "--csv", "", "", {"F1", "x"}},  // a file may look like an option
      {{"--expand", "--csv", "d.csv", "2"}, true, "", "d.csv", "", {"--expand", "2"}},
      {{"--png"}, false, "", "", "l'opzione --png vuole il nome di un file", {}},
      {{"--csv="}, false, "", "", "l'opzione --csv vuole il nome di un file", {}},
      {{"--png", "a", "--png=b"}, false, "", "", "l'opzione --png è data due volte", {}},
      {{"--csv", "d", "--", "--png", "x"}, true, "", "d", "", {"--", "--png", "x"}},  // the rest's after "--"
      {{"--pngx", "a"}, true, "", "", "", {"--pngx", "a"}},
  };
  for (const auto& c : cases) {
    Strings arguments = c.arguments;
    platform::GraphFileNames files;
    std::string error;
    ASSERT_EQ(platform::TakeGraphFileOptions(arguments, files, error), c.ok) << c.arguments.size();
    if (!c.ok) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    EXPECT_EQ(files.png, c.png);
    EXPECT_EQ(files.csv, c.csv);
    EXPECT_EQ(arguments, c.rest);
  }
}

TEST(KeptGraphs, LaterGraphsAreNumberedBeforeTheExtension) {
  const struct {
    const char* name;
    int number;
    const char* numbered;
  } cases[] = {
      {"grafico.png", 1, "grafico.png"},     {"grafico.png", 2, "grafico-2.png"},
      {"grafico.png", 12, "grafico-12.png"}, {"dati", 3, "dati-3"},
      {"lab.v1/dati", 2, "lab.v1/dati-2"},   {"lab/dati.tar.csv", 2, "lab/dati.tar-2.csv"},
      {".grafico", 2, ".grafico-2"},         {"/tmp/g.png", 2, "/tmp/g-2.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedFileName(c.name, c.number), c.numbered) << c.name;
}

TEST(KeptGraphs, SamplesAreWrittenInFullOneInstantALine) {
  SampleArray times{}, one{}, two{};
  times[0] = 0;
  times[1] = 0.1;  // not exact in binary: the shortest text that reads back
  times[2] = 1e-300;
  one[0] = 1.0 / 3.0;
  one[1] = -2.5;
  one[2] = 1.7e38;
  two[0] = -0.0;
  two[1] = 4;
  two[2] = 0.36787944117144233;
  EXPECT_EQ(SamplesCsv(times.data(), one.data(), nullptr, 3),
            "t,f1\n0,0.3333333333333333\n0.1,-2.5\n1e-300,1.7e+38\n");
  EXPECT_EQ(SamplesCsv(times.data(), one.data(), two.data(), 2), "t,f1,f2\n0,0.3333333333333333,-0\n0.1,-2.5,4\n");
  EXPECT_EQ(SamplesCsv(times.data(), one.data(), two.data(), 0), "t,f1,f2\n");
}

// Two graphs of one run, the second of two curves: each counted and handed
// to the Io while it is shown, with its numbered files and its samples.
TEST(KeptGraphs, EveryGraphShownIsHandedToTheIoWhileShown) {
  SampleArray times{}, one{}, two{};
  for (int i = 0; i < SampleCount; ++i) {
    times[static_cast<std::size_t>(i)] = i / 200.0;
    one[static_cast<std::size_t>(i)] = 1 - i / 100.0;
    two[static_cast<std::size_t>(i)] = (i % 20) / 7.0;
  }
  auto& io = testing_support::FreshConsole();
  platform::Run().kept.png = "lab/grafico.png";
  platform::Run().kept.csv = "dati.csv";
  io.TypeLines({"", ""});
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
    io.keep_failure = "cannot write dati-2.csv: No space left on device";
    PlotTwoCurves(times, one, two, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
  }
  ASSERT_EQ(io.pictures.size(), 2u);
  ASSERT_EQ(io.kept.size(), 2u);
  const char* pngs[] = {"lab/grafico.png", "lab/grafico-2.png"};
  const char* csvs[] = {"dati.csv", "dati-2.csv"};
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(io.kept[k].png, pngs[k]);
    EXPECT_EQ(io.kept[k].csv, csvs[k]);
    EXPECT_EQ(io.kept[k].picture.generation, io.pictures[k].generation) << "the picture on show";
    EXPECT_TRUE(io.kept[k].picture.list == io.pictures[k].list);
    EXPECT_EQ(io.kept[k].samples,
              SamplesCsv(times.data(), one.data(), k == 0 ? nullptr : two.data(), SampleCount));
  }
  const platform::KeptGraphs& kept = platform::Run().kept;
  EXPECT_EQ(kept.shown, 2);
  EXPECT_EQ(kept.samples, io.kept[1].samples);
  EXPECT_EQ(kept.failures, Strings{"cannot write dati-2.csv: No space left on device"});
}

TEST(KeptGraphs, WithoutFilesNamedNothingIsWrittenButTheGraphsAreCounted) {
  SampleArray times{}, one{};
  times[1] = 1;
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, 2, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_TRUE(io.kept.empty());
  EXPECT_EQ(platform::Run().kept.shown, 1);
  EXPECT_EQ(platform::Run().kept.samples, "") << "nobody asked for them";
  // Offered (as the page does): the samples of the graph on show.
  io.TypeLine("");
  platform::Run().kept.offer_samples = true;
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, 2, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_TRUE(io.kept.empty());
  EXPECT_EQ(platform::Run().kept.shown, 2);
  EXPECT_EQ(platform::Run().kept.samples, "t,f1\n0,0\n1,0\n");
}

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
  ASSERT_TRUE(testing_support::ReadPalettePng(ReadWhole(out.path() + "/g.png"), 1280, 960, image, palette, error))
      << error;
  EXPECT_TRUE(image.pixels == platform::PictureAtSize(picture, 1280, 960).pixels);
  EXPECT_EQ(palette, picture.palette);
  EXPECT_EQ(ReadWhole(out.path() + "/d.csv"), "t,f1\n0,1\n");

  const std::string missing = out.path() + "/no/such/g.png";
  EXPECT_EQ(platform::WriteKeptGraph(picture, missing, out.path() + "/e.csv", "x"),
            Strings{"cannot write " + missing + ": No such file or directory"});
  EXPECT_EQ(ReadWhole(out.path() + "/e.csv"), "x");
  EXPECT_EQ(platform::WriteKeptGraph(picture, "", "", "x"), Strings{});
}

TEST(FileOutput, TheNamedFileIsCreatedOrTruncatedAndNeverWaitedFor) {
  testing_support::TemporaryFolder out;
  const std::string path = out.path() + "/f.csv";
  out.Write("f.csv", "a much longer text than the new one");
  EXPECT_EQ(platform::WriteWholeFile(path, "new"), "");
  EXPECT_EQ(ReadWhole(path), "new");
  EXPECT_EQ(platform::WriteWholeFile("/dev/full", "x"), "cannot write /dev/full: No space left on device");
  EXPECT_EQ(platform::WriteWholeFile(out.path(), "x"), "cannot write " + out.path() + ": Is a directory");
  // A FIFO without a reader: a failure at once, not a wait for one.
  const std::string fifo = out.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(platform::WriteWholeFile(fifo, "x"), "cannot write " + fifo + ": No such device or address");
}

}  // namespace
