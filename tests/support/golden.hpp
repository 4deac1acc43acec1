// Golden images of whole graphs: a framebuffer compared pixel for pixel (and
// palette entry for palette entry) with tests/data/golden/NAME.png.
//
// On a difference, or when the golden file is missing or unreadable, the
// actual image and a difference image (the differing pixels in red over the
// actual picture, dimmed) are written to golden-failures/ in the build
// folder, and the failure message names both files.
//
// To accept an intended change, run the tests with ANTI_UPDATE_GOLDEN=1 in the
// environment: each golden test then writes its actual image over the golden
// file (with the program's own encoder, platform/encode/png.*) and passes. Look at
// the new images before committing them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/raster/image.hpp"

namespace testing_support {

testing::AssertionResult MatchesGolden(const platform::Image& actual, const platform::Palette& palette,
                                       const std::string& name);

}  // namespace testing_support
