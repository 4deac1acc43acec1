// A 4-bit palette PNG of a picture of any size, and base64, for the kitty
// graphics protocol. The image data go through zlib's deflate; every chunk
// carries its CRC-32. Two row filters: a row that repeats the one above
// takes filter 2 ("up"), which makes it all zeros; every other row filter
// 0 (none), since palette images compress best unfiltered.
#pragma once

#include <string>

#include "platform/raster/image.hpp"

namespace platform {

// The PNG file, byte for byte: signature, IHDR (the image's size, bit depth
// 4, colour type 3), PLTE (the 16 colours given), one IDAT, IEND.
std::string EncodePalettePng(const Image& image, const Palette& colours);

// Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64(const std::string& bytes);

}  // namespace platform
