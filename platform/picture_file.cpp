/*
 * Draws the picture again at the requested size, encodes the pixels with its palette, and passes
 * on WriteWholeFile's result unchanged.
 */
#include "platform/picture_file.hpp"

#include "platform/display_rules.hpp"
#include "platform/file_output.hpp"
#include "platform/png.hpp"

namespace platform {

std::string WritePicturePng(const std::string& path, const Picture& picture, int width, int height) {
  const Image image = display_rules::PictureAtSize(picture, width, height);
  return WriteWholeFile(path, EncodePalettePng(ViewOf(image), picture.palette));
}

}  // namespace platform
