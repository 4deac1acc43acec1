// A case of the block of cells a pixel image covers, for the kitty and the
// sixel encoders' tests: the window, and the block and the image's size in
// pixels worked out by hand.
#pragma once

#include "platform/encode/display.hpp"

namespace testing_support {

struct BlockCase {
  const char* what;
  platform::WindowGeometry window;
  int columns, rows, width, height;
};

}  // namespace testing_support
