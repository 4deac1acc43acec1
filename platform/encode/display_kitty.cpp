// The graph through the kitty graphics protocol.
//
// Sequences written (ST is the string terminator ESC backslash):
//   ESC 7      save the cursor
//   CSI r ; c H  cursor to the top left cell of the image's block, in the
//              middle of the window above its last row (CSI H at 1, 1)
//   ESC _ G a=T,f=100,c=C,r=R,C=1,m=1,q=2 ; <base64> ST
//              transmit a PNG and show it over C x R cells (when the cell
//              size is known the PNG is drawn at exactly their size in
//              pixels, so the terminal does not scale it); the cursor stays
//              put (C=1), the terminal sends no reply (q=2), and m=1 says
//              more chunks follow
//   ESC _ G m=1,q=2 ; <base64> ST   a further chunk (q is repeated, since
//              some terminals forget it between chunks)
//   ESC _ G m=0,q=2 ; <base64> ST   the last chunk
//   ESC 8      cursor back where it was
//   ESC _ G a=d,d=A,q=2 ST   delete every placement and its image data
//              (LeaveGraphicsBytes, display.cpp)
#include <algorithm>
#include <string>

#include "platform/encode/display.hpp"
#include "platform/encode/display_rules.hpp"
#include "platform/encode/png.hpp"

namespace platform {

namespace {
// The largest payload one escape sequence may carry; a multiple of 4, so
// every chunk but the last is whole base64 quads.
constexpr std::size_t KittyChunk = 4096;
}  // namespace

std::string EncodeKitty(const Picture& picture, const WindowGeometry& window) {
  const display_rules::ImageBlock block = display_rules::KittyBlock(window);
  const display_rules::CellBlock cells = block.cells;
  const PixelSize drawn = block.whole_cells ? block.pixels : PixelSize{};
  const std::string payload =
      Base64(EncodePalettePng(PictureAtSize(picture, drawn.width, drawn.height), picture.palette));

  std::string out = "\x1b" "7" + display_rules::CursorTo(display_rules::CentredImage(window, cells));
  out.reserve(payload.size() + payload.size() / KittyChunk * 24 + 64);
  for (std::size_t at = 0; at < payload.size(); at += KittyChunk) {
    const std::size_t size = std::min(KittyChunk, payload.size() - at);
    const bool last = at + size >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,c=" + std::to_string(cells.columns) + ",r=" + std::to_string(cells.rows) + ",C=1,";
    }
    out += last ? "m=0,q=2;" : "m=1,q=2;";
    out.append(payload, at, size);
    out += "\x1b\\";
  }
  out += "\x1b" "8";
  return out;
}

}  // namespace platform
