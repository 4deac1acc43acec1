#include "plot/curves.hpp"

// Placeholders until the graph lands.
void PlotOneCurve(SampleArray, SampleArray, std::int16_t, std::string, std::string, std::string) {}
void PlotTwoCurves(SampleArray, SampleArray, SampleArray, std::int16_t, std::string, std::string,
                   std::string) {}
