// Which of the things drawn wins where several pixels must become one dot:
// of the terminal's pixel pictures, of the coloured braille symbols and of
// the transcript's uncoloured ones alike.
#pragma once

#include <array>
#include <cstddef>

#include "platform/raster/display_list.hpp"

namespace platform::dot_rules {

// Which of several things drawn wins where they must become one dot of the
// symbols: the most important, by what the one who drew said it is, then
// the one covering more dots, then the higher value. Bars are backgrounds
// (importance 0, never lit); then come the grid lines, lines of no kind,
// texts, the frame, the zero lines and, most important, the curves.
int Importance(const DrawCommand& command);
inline constexpr int MostImportance = 6;
// Whether a picture without colours (the transcript) shows a line: the
// curves and the zero lines, the lines that carry the data.
bool Traced(const DrawCommand& command);

// The winner among values 0 ... counts.size() - 1 present in `counts` (how
// many dots each covers), by their importance; -1 when none is present.
template <std::size_t N, typename ImportanceOf>
int Winner(const std::array<int, N>& counts, ImportanceOf importance) {
  int winner = -1;
  for (int value = 0; value < static_cast<int>(N); ++value) {
    const int count = counts[static_cast<std::size_t>(value)];
    if (count == 0) continue;
    if (winner >= 0) {
      const int a = importance(value), b = importance(winner);
      if (a < b || (a == b && count < counts[static_cast<std::size_t>(winner)])) continue;
    }
    winner = value;
  }
  return winner;
}

}  // namespace platform::dot_rules
