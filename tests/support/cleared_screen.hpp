// A screen model as the program starts from: every cell a blank in colour 7,
// the cursor at (1, 1).
#pragma once

#include "platform/text/screen.hpp"

namespace testing_support {

inline platform::Screen ClearedScreen() {
  platform::Screen screen;
  platform::ClearCells(screen);
  return screen;
}

}  // namespace testing_support
