// The graph of one or of two time responses.
#pragma once

#include <cstdint>
#include <string>

#include "numbers/real.hpp"
#include "numbers/sample_arrays.hpp"

void PlotOneCurve(SampleArray times, SampleArray values, std::int16_t n, std::string title,
                  std::string xCaption, std::string yCaption);
void PlotTwoCurves(SampleArray times, SampleArray values1, SampleArray values2, std::int16_t n,
                   std::string title, std::string xCaption, std::string yCaption);
