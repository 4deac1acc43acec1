// The graphics services' own entry besides those of plot/gfx.hpp, which
// platform/graphics/gfx.cpp implements too.
#pragma once

#include <string>

namespace platform {

// The graphics library's part of the start-up, before any dialogue: when
// the display driver in resourceFolder ("" = the current directory) cannot
// give the graph's mode, nobody should type a whole dialogue for a graph
// that cannot come. The line that says graphics are not initialised is
// written at once, and the program ends with exit code 1 (ProgramExit),
// saying on standard error which file and why. GfxOpen checks again at
// every graph.
void PrepareGraphics(const std::string& resourceFolder);

}  // namespace platform
