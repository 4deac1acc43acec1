// The files of a graph kept with --png and --csv, as the terminal's Ios
// write them: the picture drawn again at 1280 x 960, as a display draws it
// (PictureAtSize), as a palette PNG; the samples' text as it
// is. Each file is written as file_output.hpp says.
#pragma once

#include <string>
#include <vector>

#include "platform/raster/picture.hpp"

namespace platform {

// The size a kept graph is drawn at: twice the 640 x 480 frame, so that it
// prints sharp.
inline constexpr int KeptPictureWidth = 1280;
inline constexpr int KeptPictureHeight = 960;

// Writes `picture`, drawn at width x height, to `path` as a palette PNG.
// Empty when written, else why not.
std::string WritePicturePng(const std::string& path, const Picture& picture, int width, int height);

// Io::KeepGraph for the terminal and the transcript: the PNG to `png` and
// `samples` to `csv`, each only when named; why each failed write failed.
std::vector<std::string> WriteKeptGraph(const Picture& picture, const std::string& png, const std::string& csv,
                                        const std::string& samples);

}  // namespace platform
