// Whole graphs compared pixel for pixel with golden images: each drawn by the
// program's own PlotOneCurve or PlotTwoCurves and taken as it was shown while
// the graph waited for Enter. The hand-listed pixel checks of curves_test.cpp
// say why each line and text is where it is; these catch a change anywhere in
// the picture. The images are of the 640 x 480 framebuffer, before any
// display encoder scales it.
//
// On a difference the actual image and a difference image are written to
// golden-failures/ in the build folder. To accept an intended change:
//
//     ANTI_UPDATE_GOLDEN=1 build/dev/unit_tests --gtest_filter='GoldenGraph.*'
//
// then look at tests/data/golden/*.png and commit them.
//
// A group of its own: a golden image is the work of the whole graph (the
// ranges, the grid, the curves, the texts and the graphics services
// together), so these stay apart from the tests of each of those files. The
// reader the images are read back with is tested in png_reader_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "plot/curves.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// Samples of f at the 201 instants from 0 to 5 s.
template <typename F>
SampleArray Sampled(F f) {
  SampleArray a{};
  for (int i = 0; i < SampleCount; ++i) a[static_cast<std::size_t>(i)] = f(i * 5.0 / 200);
  return a;
}

struct GoldenCase {
  const char* name;
  SampleArray values1;
  std::optional<SampleArray> values2;  // two curves when present
};

GoldenCase OutOfRange() {
  // A settling response with a run of +inf, a NaN and values beyond the
  // range of Real downward: clipped to the frame, left out, and the note.
  SampleArray values = Sampled([](Real t) { return 3 * t * std::exp(-t); });
  for (std::size_t i = 40; i < 50; ++i) values[i] = Inf;
  values[100] = NaN;
  for (std::size_t i = 150; i < 153; ++i) values[i] = -1e39;
  return {"out_of_range", values, std::nullopt};
}

TEST(GoldenGraph, WholeGraphsMatchTheirImages) {
  const GoldenCase cases[] = {
      {"one_curve", Sampled([](Real t) { return 0.5 + 2 * std::exp(-0.8 * t) * std::sin(3 * t + 0.5); }),
       std::nullopt},
      {"two_curves", Sampled([](Real t) { return 1 - std::exp(-t) * (std::cos(2 * t) + 0.5 * std::sin(2 * t)); }),
       Sampled([](Real t) { return 3 * std::exp(-t) * std::sin(2 * t); })},
      OutOfRange(),
      // Every sample 0: the value axis runs from -1 to 1.
      {"flat", Sampled([](Real) { return 0.0; }), std::nullopt},
  };
  const SampleArray times = Sampled([](Real t) { return t; });
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& io = testing_support::FreshConsole();
    io.TypeLine("");
    {
      testing_support::InResourceFolder folder;
      if (c.values2.has_value()) {
        PlotTwoCurves(times, c.values1, *c.values2, SampleCount, "GRAFICO DELLE ANTITRASFORMATE", "tempo [s]",
                      "valori");
      } else {
        PlotOneCurve(times, c.values1, SampleCount, "GRAFICO DELLA ANTITRASFORMATA", "tempo [s]", "valori");
      }
    }
    ASSERT_EQ(io.pictures.size(), 1u);
    EXPECT_TRUE(testing_support::MatchesGolden(io.graphs[0], io.pictures[0].palette, c.name));
  }
}

}  // namespace
