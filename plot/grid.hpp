// The grid of the graph and every text on it.
//
// Each axis gets a grid spacing of 1 or 5 times a power of ten, such that
// the larger side of the axis holds between 5 and 50 spacings; grid lines
// stand at the multiples of the spacing on both sides of zero (none at zero
// itself: the zero lines stand there).
#pragma once

#include <cstdint>
#include <string>

#include "numbers/real.hpp"
#include "plot/ranges.hpp"

struct GridSteps {
  Real XStep = 0;
  Real YStep = 0;
};

// The grid spacing for an axis whose larger end has magnitude R > 0.
Real GridStep(Real R);

// Draws the grid lines, 1 pixel thick in light red: the value axis first,
// then the time axis, each from the first multiple above zero upward and
// then from the first below zero downward. Returns the spacings.
GridSteps DrawGrid(const PlotRanges& ranges);

// Draws the title (with the legend of the two-curve graph), the captions of
// both axes with their scale, the four range ends and the "0" at the origin;
// each caption's spacing is said as a number too (GfxCaptionSpacing).
void DrawLabels(const PlotRanges& ranges, const GridSteps& steps, std::int16_t zeroColumn,
                std::int16_t zeroRow, std::string title, std::string xCaption,
                std::string yCaption, bool twoCurves);

// The texts of DrawLabels, cut and extended as they are drawn.
std::string TitleText(std::string title, bool twoCurves);
std::string CaptionText(std::string caption, Real step);
