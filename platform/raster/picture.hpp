// The picture that graphics mode shows: the 640 x 480 drawing, the colours
// of its palette indices, and what the drawing means by each index, which
// the display needs wherever it cannot show every pixel as it is.
//
// The display knows nothing of what is drawn: the one who draws says, per
// palette index, how much a colour matters and which colours carry the
// data, and the display keeps to that.
#pragma once

#include <array>
#include <cstdint>

#include "platform/raster/display_list.hpp"
#include "platform/raster/framebuffer.hpp"

namespace platform {

// Per palette index: how important the colour is when several pixels must
// become one dot or one smaller pixel. The most important colour present
// wins; among colours of the same rank, the one covering more pixels, then
// the higher index. Rank 0 marks the background colours: a dot is lit where
// any pixel under it is not a background, so a line one pixel thick never
// vanishes when the picture shrinks.
using ColourRanks = std::array<std::uint8_t, 16>;

// Per palette index: whether a picture without colours (the transcript's
// braille symbols) shows the pixels of that colour.
using TracedColours = std::array<bool, 16>;

// Unless the drawing says otherwise: index 0 is the background, every other
// colour matters as much as the next, and nothing is traced.
inline constexpr ColourRanks PlainRanks = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
inline constexpr TracedColours NothingTraced{};

struct Picture {
  Framebuffer frame;  // the 640 x 480 reference drawing
  DisplayList list;   // the same drawing, call by call (display_list.hpp)
  Palette palette = StandardPalette;
  ColourRanks ranks = PlainRanks;
  TracedColours traced = NothingTraced;
  // Changes whenever the drawing does (every drawing call gives it a number
  // no picture of the run had before): the display compares this, not the
  // pixels, to know whether what it shows is still the picture.
  std::uint64_t generation = 0;
};

// A generation number not given before in this run.
inline std::uint64_t NewPictureGeneration() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace platform
