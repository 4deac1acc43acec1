// Reads back the PNG files of the graph that platform/encode/png.* writes: 640 x
// 480 pixels, palette colour at 4 bits per pixel. Any of the five row filters
// is undone and the data may span several IDAT chunks, so a file saved again
// by an image editor that keeps the format still reads; anything else (other
// sizes, depths or colour types, interlacing, a wrong CRC) is refused with a
// reason. For tests only: it trusts nothing and is not fast.
#pragma once

#include <string>

#include "platform/raster/image.hpp"

namespace testing_support {

// On success fills the pixels and the palette (entries past the file's
// palette become black) and returns true; otherwise says why in `error`.
bool ReadPalettePng(const std::string& png, platform::Image& frame, platform::Palette& palette,
                    std::string& error);
// The same for a picture of the given size (a kept graph, 1280 x 960).
bool ReadPalettePng(const std::string& png, int width, int height, platform::Image& image,
                    platform::Palette& palette, std::string& error);

}  // namespace testing_support
