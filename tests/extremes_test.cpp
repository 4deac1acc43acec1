// Whole cycles at the numeric extremes: coefficients at the limits of the
// Real range, poles near and far beyond the range of the exponential, final
// instants at the edges of the bound, two functions with five terms of each
// kind at multiplicity 5. No screen may ever show "inf", "nan" or a broken
// line, and every graph must be drawn.
//
// A group of its own: each case is a whole run of app/main_loop.cpp, the
// entry, the listing, the interval dialogue, the sampling and the graphs
// together, driven by what the screen asks; a fault at the extremes may lie
// in any of them, and the tests of each file say which.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "platform/io.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/run_state.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Key;
using platform::KeyKind;

// A keyboard that reads the screen before every line and types what the
// prompt on the cursor's row asks for.
class ScreenDrivenIo final : public platform::Io {
 public:
  using Answer = std::function<std::string(const std::string& prompt_row, const platform::Screen&)>;
  explicit ScreenDrivenIo(Answer answer) : answer_(std::move(answer)) {}

  Key WaitKey(const platform::Screen& screen, const platform::Picture* picture) override {
    if (keys_.empty()) {
      if (++lines_ > 2000) return Key{KeyKind::EndOfInput, 0};  // a dialogue that never ends
      screens.push_back(screen);
      if (picture != nullptr) graphs.push_back(platform::DrawFrame(picture->list));
      const std::string line = picture != nullptr ? std::string() : answer_(testing_support::RowString(screen, screen.row), screen);
      for (char c : line) keys_.push_back(Key{KeyKind::Character, static_cast<std::uint8_t>(c)});
      keys_.push_back(Key{KeyKind::Enter, 0});
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Finish(const platform::Screen&) override {}

  std::vector<platform::Screen> screens;
  std::vector<platform::Image> graphs;

 private:
  Answer answer_;
  std::deque<Key> keys_;
  int lines_ = 0;
};

struct Extremes {
  const char* name;
  std::vector<std::string> poles;       // cycled over the real-pole terms
  std::vector<std::string> residues;    // cycled
  std::vector<std::string> trinomials;  // M, N, B, C in groups of four, cycled
  std::vector<double> instant_fractions;  // final instants as fractions of the bound
};

void PrintTo(const Extremes& extremes, std::ostream* os) { *os << extremes.name; }

bool HasNonNumberText(const platform::Screen& screen) {
  for (int r = 1; r <= platform::ScreenRows; ++r) {
    std::string row = platform::RowText(screen, r);
    std::transform(row.begin(), row.end(), row.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "inf" or "nan" as a word of its own: "infinito" is the warning's.
    for (const char* word : {"inf", "nan"}) {
      for (std::size_t at = row.find(word); at != std::string::npos; at = row.find(word, at + 1)) {
        const bool letter_before = at > 0 && std::isalpha(static_cast<unsigned char>(row[at - 1]));
        const bool letter_after = at + 3 < row.size() && std::isalpha(static_cast<unsigned char>(row[at + 3]));
        if (!letter_before && !letter_after) return true;
      }
    }
  }
  return false;
}

int CurvePixels(const platform::Image& graph) {
  return static_cast<int>(std::count_if(graph.pixels.begin(), graph.pixels.end(), [](std::uint8_t p) { return p == 14 || p == 9; }));
}

int WhitePixelsInsidePlot(const platform::Image& graph) {
  int count = 0;
  for (int y = 23; y <= 457; ++y)
    for (int x = 83; x <= 632; ++x) count += graph.At(x, y) == 15 ? 1 : 0;
  return count;
}

class ExtremesTest : public ::testing::TestWithParam<Extremes> {
 private:
  testing_support::InResourceFolder folder_;
};

TEST_P(ExtremesTest, EveryScreenShowsNumbersAndEveryGraphIsDrawn) {
  const Extremes& c = GetParam();
  std::size_t pole = 0, residue = 0, trinomial = 0, instant = 0;
  int cycles = 0;
  int intervals = 0;
  ScreenDrivenIo io([&](const std::string& row, const platform::Screen&) -> std::string {
    auto next = [](const std::vector<std::string>& values, std::size_t& i) { return values[i++ % values.size()]; };
    if (row.find("Premi il tasto") != std::string::npos) return "";
    if (row.find("Quante funzioni") != std::string::npos) return "2";
    if (row.find("Quanti poli reali") != std::string::npos || row.find("Quanti trinomi") != std::string::npos) return "5";
    // A row being asked for its residue also holds "Molteplicit\x85", so the
    // residue comes first.
    if (row.find("Residuo :") != std::string::npos) return next(c.residues, residue);
    if (row.find("Molt") != std::string::npos) return "5";
    if (row.find("polo reale") != std::string::npos) return next(c.poles, pole);
    if (row.find("Valore M") != std::string::npos || row.find("Valore N") != std::string::npos ||
        row.find("residuo B") != std::string::npos || row.find("residuo C") != std::string::npos)
      return next(c.trinomials, trinomial);
    if (row.find("Istante finale") != std::string::npos) {
      // The bound stands in the prompt as a ScientificText after "< ".
      const double bound = std::strtod(row.substr(row.find('<') + 1).c_str(), nullptr);
      char text[64];
      std::snprintf(text, sizeof text, "%.11e", bound * c.instant_fractions[instant++ % c.instant_fractions.size()]);
      return text;
    }
    if (row.find("Vuoi modificare") != std::string::npos) return ++intervals % c.instant_fractions.size() == 0 ? "n" : "s";
    if (row.find("Vuoi continuare") != std::string::npos) return ++cycles < 2 ? "s" : "n";
    ADD_FAILURE() << "unexpected prompt row: " << row;
    return "";
  });
  platform::StartRun(io);
  ResetGlobals();

  ASSERT_NO_THROW(RunMainLoop());

  EXPECT_EQ(cycles, 2);
  for (std::size_t i = 0; i < io.screens.size(); ++i) {
    EXPECT_FALSE(HasNonNumberText(io.screens[i])) << c.name << ", screen " << i << ":\n" << testing_support::ScreenText(io.screens[i]);
  }
  EXPECT_EQ(io.graphs.size(), 2 * c.instant_fractions.size());
  for (const auto& graph : io.graphs) {
    // The frame is always there, and so is something of the curves.
    EXPECT_EQ(graph.At(80, 20), 12);
    EXPECT_EQ(graph.At(635, 460), 12);
    // Samples that IEEE arithmetic makes NaN (0 times an overflowed
    // exponential) leave their segments out; then the graph says that values
    // are off the scale, in white inside the plot area.
    EXPECT_TRUE(CurvePixels(graph) > 0 || WhitePixelsInsidePlot(graph) > 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, ExtremesTest,
    ::testing::Values(
        Extremes{"range_limits",
                 {"1.7e38", "-1.7e38", "2.94e-39", "-2.94e-39", "2.9e-39"},
                 {"1.7e38", "-1.7e38", "2.94e-39", "-2.94e-39", "1"},
                 {"1.7e38", "1.7e38", "1.7e38", "-1.7e38",   // huge M and N
                  "2.94e-39", "2.94e-39", "1.7e38", "1.7e38",
                  "-1.7e38", "-1.7e38", "-1.7e38", "1.7e38",
                  "0", "1.7e38", "2.94e-39", "-1.7e38",
                  "2", "1", "1.7e38", "1.7e38"},             // a perfect square
                 {0.999999, 1e-30}},
        Extremes{"exponential_limits",
                 {"-88", "88", "-89", "89", "-1e30"},
                 {"1", "-1", "1e30", "-1e-30", "3"},
                 {"-176", "7744", "1", "1",   // Alpha 88
                  "176", "7744", "1", "-1",    // Alpha -88
                  "-1e20", "1e10", "1", "1",   // real roots far apart
                  "2", "1.0000000001", "1", "1",
                  "0", "1e30", "1", "1"},
                 {0.999999999, 0.5, 1e-9}},
        Extremes{"far_beyond",
                 {"1e6", "-1e6", "1e-7", "-3e5", "5e5"},
                 {"1e-20", "1e20", "-1", "1", "0"},
                 {"-2e6", "1e12", "1", "0",
                  "2e6", "1e12", "0", "1",
                  "1", "-1e12", "1", "1",
                  "1e-30", "1e-30", "1", "1",
                  "3", "2", "1", "0"},
                 {0.999999, 0.001}}),
    [](const ::testing::TestParamInfo<Extremes>& case_info) { return std::string(case_info.param.name); });

}  // namespace
