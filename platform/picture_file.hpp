// The shown picture as a PNG file: the graph drawn again at any size, as a
// display draws it (display_rules::PictureAtSize), in its 16 colours.
#pragma once

#include <string>

#include "platform/picture.hpp"

namespace platform {

// The size a kept graph is drawn at: twice the 640 x 480 frame, so that it
// prints sharp.
inline constexpr int KeptPictureWidth = 1280;
inline constexpr int KeptPictureHeight = 960;

// Writes `picture`, drawn at width x height, to `path` as a palette PNG.
// Empty when written, else why not (file_output.hpp).
std::string WritePicturePng(const std::string& path, const Picture& picture, int width, int height);

}  // namespace platform
