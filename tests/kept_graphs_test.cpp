// The graphs kept with --png and --csv: the options, the numbered file
// names, the samples as CSV, and whole graphs written while shown.
#include "dialogue/kept_graphs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogue/graph_file_options.hpp"
#include "platform/display_rules.hpp"
#include "platform/file_output.hpp"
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
      {{"--png"}, false, "", "", "--png needs a file name", {}},
      {{"--csv="}, false, "", "", "--csv needs a file name", {}},
      {{"--png", "a", "--png=b"}, false, "", "", "--png given twice", {}},
      {{"--pngx", "a"}, true, "", "", "", {"--pngx", "a"}},
  };
  for (const auto& c : cases) {
    Strings arguments = c.arguments;
    KeptGraphFiles files;
    std::string error;
    ASSERT_EQ(TakeGraphFileOptions(arguments, files, error), c.ok) << c.arguments.size();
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
  EXPECT_EQ(SamplesCsv(times, one, nullptr, 3), "t,f1\n0,0.3333333333333333\n0.1,-2.5\n1e-300,1.7e+38\n");
  EXPECT_EQ(SamplesCsv(times, one, &two, 2), "t,f1,f2\n0,0.3333333333333333,-0\n0.1,-2.5,4\n");
  EXPECT_EQ(SamplesCsv(times, one, &two, 0), "t,f1,f2\n");
}

// Two graphs of one run, the second of two curves: each written while it
// is shown, its PNG the picture drawn at 1280 x 960, its CSV its samples.
TEST(KeptGraphs, EveryGraphShownIsWrittenWhileShown) {
  testing_support::TemporaryFolder out;
  KeepGraphsIn({out.path() + "/grafico.png", out.path() + "/dati.csv"});
  SampleArray times{}, one{}, two{};
  for (int i = 0; i < SampleCount; ++i) {
    times[static_cast<std::size_t>(i)] = i / 200.0;
    one[static_cast<std::size_t>(i)] = 1 - i / 100.0;
    two[static_cast<std::size_t>(i)] = (i % 20) / 7.0;
  }
  auto& io = testing_support::FreshConsole();
  io.TypeLines({"", ""});
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
    PlotTwoCurves(times, one, two, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]", "valori");
  }
  ASSERT_EQ(io.pictures.size(), 2u);
  EXPECT_EQ(ShownGraphNumber(), 2);
  EXPECT_TRUE(KeptGraphFailures().empty());
  const char* pngs[] = {"/grafico.png", "/grafico-2.png"};
  const char* csvs[] = {"/dati.csv", "/dati-2.csv"};
  for (std::size_t k = 0; k < 2; ++k) {
    platform::Image image;
    platform::Palette palette;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPalettePng(ReadWhole(out.path() + pngs[k]), 1280, 960, image, palette, error))
        << error;
    const platform::Image expected = platform::display_rules::PictureAtSize(io.pictures[k], 1280, 960);
    EXPECT_TRUE(image.pixels == expected.pixels) << pngs[k];
    EXPECT_EQ(palette, io.pictures[k].palette);
    EXPECT_EQ(ReadWhole(out.path() + csvs[k]), SamplesCsv(times, one, k == 0 ? nullptr : &two, SampleCount));
  }
  EXPECT_EQ(ShownGraphCsv(), SamplesCsv(times, one, &two, SampleCount));
  KeepGraphsIn({});
}

TEST(KeptGraphs, AWriteThatFailsIsNotedAndTheRunGoesOn) {
  testing_support::TemporaryFolder out;
  const std::string missing = out.path() + "/no/such/folder/g.png";
  KeepGraphsIn({missing, ""});
  SampleArray times{}, one{};
  times[1] = 1;
  auto& io = testing_support::FreshConsole();
  io.TypeLine("");
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, 2, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_EQ(io.graphs.size(), 1u);
  EXPECT_EQ(KeptGraphFailures(), Strings{"cannot write " + missing + ": No such file or directory"});
  KeepGraphsIn({});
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
