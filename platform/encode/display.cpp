/*
 * Maps a graphics kind to its encoder and to the bytes that remove what it left.
 */
#include "platform/encode/display.hpp"

namespace platform {

std::string EncodeGraph(GraphicsKind kind, const Picture& picture, const WindowGeometry& window) {
  switch (kind) {
    case GraphicsKind::Kitty: return EncodeKitty(picture, window);
    case GraphicsKind::Sixel: return EncodeSixel(picture, window);
    // Leaves the switch for the shared return below, so every path returns a string.
    case GraphicsKind::Symbols: break;
  }
  return EncodeSymbols(picture, window);
}

std::string LeaveGraphicsBytes(GraphicsKind kind) {
  return kind == GraphicsKind::Kitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : "";
}

}  // namespace platform
