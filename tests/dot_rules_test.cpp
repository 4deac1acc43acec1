// Which thing drawn wins a dot (platform/cells/dot_rules.cpp): the order of
// importance, and the winner among counted dots.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "platform/cells/dot_rules.hpp"
#include "platform/raster/display_list.hpp"

namespace {

using platform::LineRole;

TEST(DotRules, TheMostImportantThingDrawnWins) {
  using platform::DrawCommand;
  using platform::DrawKind;
  const auto line = [](LineRole role) {
    DrawCommand command;
    command.kind = DrawKind::Line;
    command.role = role;
    return platform::dot_rules::Importance(command);
  };
  const auto of = [](DrawKind kind) {
    DrawCommand command;
    command.kind = kind;
    return platform::dot_rules::Importance(command);
  };
  // Bars are backgrounds; then grid, lines of no kind, texts, frame, zero
  // lines, curves.
  const std::vector<int> order = {of(DrawKind::Bar),   line(LineRole::Grid),  line(LineRole::Plain), of(DrawKind::Text),
                                  line(LineRole::Frame), line(LineRole::Zero), line(LineRole::Curve)};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
  struct Case {
    std::vector<std::pair<int, int>> counts;  // value (its importance: value / 10), dots
    int winner;
  };
  const Case cases[] = {
      {{{3, 30}, {15, 1}}, 15},     // anything beats a background
      {{{3, 30}, {0, 31}}, 0},      // backgrounds: the larger one
      {{{3, 30}, {5, 30}}, 5},      // equals: the higher value
      {{{41, 2}, {42, 3}}, 42},     // of the same importance: the larger share
      {{{43, 3}, {42, 3}}, 43},
      {{{52, 20}, {60, 1}}, 60},    // importance before count
      {{}, -1},
  };
  for (const Case& c : cases) {
    std::array<int, 64> counts{};
    for (auto [value, n] : c.counts) counts[static_cast<std::size_t>(value)] = n;
    EXPECT_EQ(platform::dot_rules::Winner(counts, [](int value) { return value / 10; }), c.winner);
  }
}

}  // namespace
