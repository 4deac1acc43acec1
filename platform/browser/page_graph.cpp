#include "platform/browser/page_graph.hpp"

#include <algorithm>

#include "platform/text/cp437.hpp"

namespace platform::page_graph {

PixelSize DrawingSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const auto max = PageMaxPicture;
  if (width <= max.width && height <= max.height) return {width, height};
  // In whole numbers, so that the shape is kept as well as pixels can keep it.
  const long long w = width;
  const long long h = height;
  if (w * max.height >= h * max.width) {
    return {max.width, static_cast<int>(std::max(1LL, h * max.width / w))};
  }
  return {static_cast<int>(std::max(1LL, w * max.height / h)), max.height};
}

std::string Texts(const DisplayList& list) {
  std::string out;
  for (const DrawCommand& command : list.commands) {
    if (command.kind != DrawKind::Text || command.text.empty()) continue;
    if (!out.empty()) out += '\n';
    for (const char byte : command.text) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  }
  return out;
}

std::vector<std::uint8_t> CurveColours(const Picture& picture) {
  // The colours of the lines drawn as the data, in the order drawn.
  std::vector<std::uint8_t> curves;
  for (const DrawCommand& command : picture.list.commands) {
    const std::uint8_t colour = command.colour & 15;
    if (command.kind == DrawKind::Line && command.role == LineRole::Curve &&
        std::find(curves.begin(), curves.end(), colour) == curves.end()) {
      curves.push_back(colour);
    }
  }
  return curves;
}

}  // namespace platform::page_graph
