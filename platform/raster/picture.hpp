// The picture that graphics mode shows: its display list (the drawing
// itself, with what the one who drew says of it: the plot area, what each
// line is) and the colours of its palette indices. Every size of it, the
// 640 x 480 reference frame included, is drawn from the list.
#pragma once

#include <cstdint>

#include "platform/raster/display_list.hpp"
#include "platform/raster/framebuffer.hpp"

namespace platform {

struct Picture {
  DisplayList list;  // the drawing, call by call (display_list.hpp)
  Palette palette = StandardPalette;
  // Changes whenever the drawing does (every drawing call gives it a number
  // no picture of the run had before): the display compares this, not the
  // drawing, to know whether what it shows is still the picture.
  std::uint64_t generation = 0;
};

// A generation number not given before in this run.
inline std::uint64_t NewPictureGeneration() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace platform
