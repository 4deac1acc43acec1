// The graphs kept for a lab report (plot/kept_graphs.cpp): the numbered
// file names and where two numberings meet, the samples as CSV, and every graph handed to the Io while it
// is shown. The options that name the files, and the files the terminal
// writes, have their own tests (command_line_test.cpp,
// kept_graph_files_test.cpp).
#include "plot/kept_graphs.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/run_state.hpp"
#include "plot/curves.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using Strings = std::vector<std::string>;

TEST(KeptGraphs, LaterGraphsAreNumberedBeforeTheExtension) {
  // Number 1 keeps the name as given. Later numbers go before the last dot of the file name
  // itself: "lab/dati.tar.csv" becomes "lab/dati.tar-2.csv". A dot in a folder name, as in
  // "lab.v1/dati", or at the start of the name, as in ".grafico", does not begin an extension, so
  // there the number goes at the end.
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

TEST(KeptGraphs, TheGraphNumberOfAFileNameIsReadBack) {
  const struct {
    const char* name;
    const char* first;
    int number;
  } cases[] = {
      {"grafico.png", "grafico.png", 1},
      {"grafico-2.png", "grafico.png", 2},
      {"grafico-12.png", "grafico.png", 12},
      {"grafico-2147483647.png", "grafico.png", 2147483647},
      {"grafico-2147483648.png", "grafico.png", 0},  // beyond any graph's number
      {"grafico-99999999999.png", "grafico.png", 0},
      {"grafico-1.png", "grafico.png", 0},  // the first graph is grafico.png itself
      {"grafico-0.png", "grafico.png", 0},
      {"grafico-02.png", "grafico.png", 0},
      {"grafico-.png", "grafico.png", 0},
      {"grafico-2x.png", "grafico.png", 0},
      {"grafico--2.png", "grafico.png", 0},
      {"grafico-+2.png", "grafico.png", 0},
      {"grafico-2", "grafico.png", 0},
      {"grafico.png-2", "grafico.png", 0},
      {"grafico-2.png", "grafico", 0},
      {"grafico-2", "grafico", 2},
      {"grafico.png", "grafico-2.png", 0},
      {"grafico", "grafico-2", 0},
      {"lab/dati.tar-3.csv", "lab/dati.tar.csv", 3},
      {"lab/dati-3.tar.csv", "lab/dati.tar.csv", 0},
      {"lab.v1/dati-2", "lab.v1/dati", 2},
      {"lab-2.v1/dati", "lab.v1/dati", 0},
      {".grafico-2", ".grafico", 2},
      {"-2.grafico", ".grafico", 0},
      {"a-2.", "a.", 2},
      {"/tmp/g-5.png", "/tmp/g.png", 5},
      {"tmp/g-5.png", "/tmp/g.png", 0},
      {"", "g", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GraphNumberOfFile(c.name, c.first), c.number) << c.name << " after " << c.first;
    if (c.number > 0) {
      EXPECT_EQ(NumberedFileName(c.first, c.number), c.name);
    }
  }
}

// Whether two numberings would write one file twice, as the options'
// names are compared before a graph is drawn.
TEST(KeptGraphs, NumberingsMeetWhereOneFirstNameIsALaterGraphOfTheOther) {
  const struct {
    const char* a;
    const char* b;
    int graph_a, graph_b;
  } cases[] = {
      {"g", "g", 1, 1},
      {"g", "g-2", 2, 1},
      {"g-2", "g", 1, 2},
      {"g.png", "g-2.png", 2, 1},
      {"g-7.png", "g.png", 1, 7},
      {"g.png", "g.csv", 0, 0},
      {"g", "g-2.png", 0, 0},
      {"g.png", "g-2", 0, 0},
      {"g", "g-1", 0, 0},
      {"g", "g-02", 0, 0},
      {"g-2", "g-3", 0, 0},
      {"g-1", "g-10", 0, 0},
      {"g-2", "g-2-2", 2, 1},
      {"dati.tar.csv", "dati.tar-2.csv", 2, 1},
      {"dati.tar.csv", "dati-2.tar.csv", 0, 0},
      {".g", ".g-4", 4, 1},
      {"lab/g", "lab/g-2", 2, 1},
      {"lab/g", "lab-2/g", 0, 0},
      {"lab/g", "g-2", 0, 0},  // in other folders (as written: the caller resolves them)
  };
  for (const auto& c : cases) {
    const SharedGraphFile shared = NumberingsMeet(c.a, c.b);
    EXPECT_EQ(shared.a, c.graph_a) << c.a << " and " << c.b;
    EXPECT_EQ(shared.b, c.graph_b) << c.a << " and " << c.b;
    if (shared.a > 0) {
      EXPECT_EQ(NumberedFileName(c.a, shared.a), NumberedFileName(c.b, shared.b));
    }
  }
  // Against every pair of the first 40 graphs of names built from the
  // parts that a numbering reads: no meeting missed, none made up.
  const std::vector<std::string> stems = {"g", "g-2", "g-1", "g-12", "g-2-2", ".g", ".g-2", "..", "a.b", "a.b-2", "-2"};
  const std::vector<std::string> extensions = {"", ".png", "-2.png", ".-2", ".", ".tar.gz", ".tar-2.gz"};
  std::vector<std::string> names;
  for (const std::string& stem : stems) {
    for (const std::string& extension : extensions) names.push_back("lab/" + stem + extension);
  }
  constexpr int Graphs = 40;
  std::vector<std::set<std::string>> numbered(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (int n = 1; n <= Graphs; ++n) numbered[i].insert(NumberedFileName(names[i], n));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = 0; j < names.size(); ++j) {
      bool meet = false;
      for (const std::string& name : numbered[i]) meet = meet || numbered[j].contains(name);
      const SharedGraphFile shared = NumberingsMeet(names[i], names[j]);
      EXPECT_EQ(shared.a > 0, meet) << names[i] << " and " << names[j];
      if (shared.a > 0) {
        EXPECT_EQ(NumberedFileName(names[i], shared.a), NumberedFileName(names[j], shared.b))
            << names[i] << " and " << names[j];
      }
    }
  }
}

TEST(KeptGraphs, SamplesAreWrittenInFullOneInstantALine) {
  SampleArray times{}, one{}, two{};
  times[0] = 0;
  times[1] = 0.1;  // not exact in binary: the shortest text that reads back
  // This value is far below the range of a float, so it would come out as 0 if the samples were
  // narrowed on the way to the text.
  times[2] = 1e-300;
  one[0] = 1.0 / 3.0;
  one[1] = -2.5;
  one[2] = 1.7e38;
  // Negative zero keeps its sign and is written as "-0".
  two[0] = -0.0;
  two[1] = 4;
  two[2] = 0.36787944117144233;
  // A null second curve leaves out the f2 column altogether, heading included.
  EXPECT_EQ(SamplesCsv(times.data(), one.data(), nullptr, 3),
            "t,f1\n0,0.3333333333333333\n0.1,-2.5\n1e-300,1.7e+38\n");
  EXPECT_EQ(SamplesCsv(times.data(), one.data(), two.data(), 2), "t,f1,f2\n0,0.3333333333333333,-0\n0.1,-2.5,4\n");
  // With no samples the heading line is still written.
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
    io.keep_failure = "non posso scrivere dati-2.csv: spazio esaurito sul dispositivo";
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
  EXPECT_EQ(kept.failures, Strings{"non posso scrivere dati-2.csv: spazio esaurito sul dispositivo"});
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
  // Offering samples fills kept.samples without naming a file, so nothing is handed to the Io. The
  // console is not renewed between the plots, hence a count of 2 below.
  platform::Run().kept.offer_samples = true;
  {
    testing_support::InResourceFolder folder;
    PlotOneCurve(times, one, 2, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
  }
  EXPECT_TRUE(io.kept.empty());
  EXPECT_EQ(platform::Run().kept.shown, 2);
  EXPECT_EQ(platform::Run().kept.samples, "t,f1\n0,0\n1,0\n");
}

}  // namespace
