// Grid spacings and the texts of the graph, as drawn.
#include <gtest/gtest.h>

#include <string>

#include "plot/grid.hpp"

namespace {

TEST(GridStep, GivesOneOrFiveTimesAPowerOfTen) {
  struct Case {
    Real R, step;
  };
  // The step keeps R / step within 5 to 50: 7 gives 0.5 (14 steps) and 600 gives 50 (12 steps),
  // while 45 still takes 1 (45 steps). The last two cases try very large and very small ranges.
  const Case cases[] = {
      {2.2, 0.1}, {7, 0.5}, {45, 1}, {250, 10}, {600, 50}, {0.3, 0.01}, {0.02, 0.001},
      {2.55, 0.1}, {4.25, 0.1}, {4.05, 0.1}, {1.7e38, 1e37}, {3e-30, 1e-31},
  };
  for (const Case& c : cases) {
    const Real step = GridStep(c.R);
    // The tolerance is relative, since the steps run from 1e-31 to 1e37 and no single absolute one
    // would suit both ends.
    EXPECT_NEAR(step, c.step, c.step * 1e-12) << "R = " << c.R;
    EXPECT_GE(c.R / step, 5) << "R = " << c.R;
    EXPECT_LE(c.R / step, 50) << "R = " << c.R;
  }
}

TEST(TitleText, KeepsTheFirstFiftyCharactersAndAppendsTheLegend) {
  const std::string sixty(60, 'T');
  EXPECT_EQ(TitleText(sixty, false), std::string(50, 'T'));
  EXPECT_EQ(TitleText(sixty, true), std::string(50, 'T') + " (1:yellow,2:blue)");
  EXPECT_EQ(TitleText("GRAFICO DELLA ANTITRASFORMATA", false), "GRAFICO DELLA ANTITRASFORMATA");
  EXPECT_EQ(TitleText("GRAFICO DELLE ANTITRASFORMATE", true),
            "GRAFICO DELLE ANTITRASFORMATE (1:yellow,2:blue)");
  // Up to 100 characters from the 51st are removed: a longer title keeps
  // what follows them.
  const std::string long_title = std::string(50, 'a') + std::string(100, 'b') + "tail";
  // Characters 51 to 150 go, here all the 'b's, and "tail" moves up behind the first 50.
  EXPECT_EQ(TitleText(long_title, false), std::string(50, 'a') + "tail");
  EXPECT_EQ(TitleText(std::string(50, 'x'), false), std::string(50, 'x'));
}

TEST(CaptionText, CutsToTwentyEightAndAppendsTheScale) {
  EXPECT_EQ(CaptionText("tempo [s]", 0.1), "tempo [s], (scala 1: 1.000E-01)");
  EXPECT_EQ(CaptionText("valori", 0.5), "valori, (scala 1: 5.000E-01)");
  EXPECT_EQ(CaptionText(std::string(40, 'c'), 10), std::string(28, 'c') + ", (scala 1: 1.000E+01)");
  // The same removal as in TitleText, but from character 29: the 100 'b's go and the "z" stays
  // before the scale.
  const std::string long_caption = std::string(28, 'a') + std::string(100, 'b') + "z";
  EXPECT_EQ(CaptionText(long_caption, 1), std::string(28, 'a') + "z, (scala 1: 1.000E+00)");
}

}  // namespace
