// The drawing of a graph between entering graphics mode and the wait for
// Enter, shared by both curve plots (and callable on its own, with graphics
// mode open, by benchmarks).
#pragma once

#include <string>

#include "plot/ranges.hpp"

// The line that a graph with out-of-range samples shows, in white, inside
// the top left corner of the frame.
inline constexpr const char* OutOfScaleNote = "valori fuori scala";
inline constexpr std::int16_t OutOfScaleX = PlotLeft + 6;
inline constexpr std::int16_t OutOfScaleY = PlotTop + 6;

// Background, frame, zero lines, grid, the curves of layout, texts, and the
// out-of-scale note when it applies. Graphics mode must be open.
void DrawPlot(const PlotLayout& layout, std::string title, std::string xCaption,
              std::string yCaption);
