/*
 * Draws and encodes the picture in memory before its file is opened, and gathers the reasons for
 * failed writes.
 */
#include "platform/terminal/kept_graph_files.hpp"

#include "platform/encode/png.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/terminal/file_output.hpp"

namespace platform {

std::string WritePicturePng(const std::string& path, const Picture& picture, int width, int height) {
  const Image image = PictureAtSize(picture, width, height);
  return WriteWholeFile(path, EncodePalettePng(image, picture.palette));
}

std::vector<std::string> WriteKeptGraph(const Picture& picture, const std::string& png, const std::string& csv,
                                        const std::string& samples) {
  std::vector<std::string> failures;
  // An empty reason means written, so an empty result means that nothing failed.
  auto note = [&](std::string why) {
    if (!why.empty()) failures.push_back(std::move(why));
  };
  // A failed PNG does not stop the CSV; with both failing, the PNG's reason comes first.
  if (!png.empty()) note(WritePicturePng(png, picture, KeptPictureWidth, KeptPictureHeight));
  if (!csv.empty()) note(WriteWholeFile(csv, samples));
  return failures;
}

}  // namespace platform
