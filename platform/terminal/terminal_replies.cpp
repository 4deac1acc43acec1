#include "platform/terminal/terminal_replies.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

std::vector<int> Parameters(std::string_view body) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      values.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  values.push_back(any ? value : 0);
  return values;
}

}  // namespace

std::string GraphicsQueries(Multiplexer multiplexer) {
  constexpr std::string_view kitty = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  std::string queries;
  if (multiplexer != Multiplexer::Screen) queries = WrapApcStrings(kitty, multiplexer);
  return queries + "\x1b[?1;1;0S\x1b[?2;1;0S\x1b[14t\x1b[16t\x1b[c";
}

void NoteReply(TerminalReplies& replies, const Sequence& reply) {
  const std::string& body = reply.body;
  if (reply.kind == SequenceKind::Apc) {
    // ESC _ G i=31 ; OK ESC \  (an error would read i=31;ENOENT:...)
    if (body.starts_with("Gi=31") && body.find(";OK") != std::string::npos) replies.kitty = true;
    return;
  }
  if (reply.kind != SequenceKind::Csi || body.empty()) return;
  const std::vector<int> values = Parameters(body);
  if (body.front() == '?' && body.back() == 'S' && values.size() >= 4 && values[0] == 2 && values[1] == 0) {
    // XTSMGRAPHICS ? 2 ; 0 (success) ; width ; height S
    replies.sixel_width = values[2];
    replies.sixel_height = values[3];
  } else if (body.front() == '?' && body.back() == 'c') {  // DA1 ? class ; features c: the last reply
    for (std::size_t i = 1; i < values.size(); ++i) replies.sixel = replies.sixel || values[i] == 4;
    replies.complete = true;
  } else if (body.front() != '?' && body.back() == 't' && values.size() >= 3) {
    if (values[0] == 6) {  // 6 ; cell height ; cell width t
      replies.cell_height = values[1];
      replies.cell_width = values[2];
    } else if (values[0] == 4) {  // 4 ; text area height ; width t
      replies.text_height = values[1];
      replies.text_width = values[2];
    }
  }
}

GraphicsKind ChooseGraphics(const TerminalReplies& replies) {
  if (replies.kitty) return GraphicsKind::Kitty;
  if (replies.sixel) return GraphicsKind::Sixel;
  return GraphicsKind::Symbols;
}

namespace {

bool Plausible(const CellPixels& cell) {
  return cell.width > 0 && cell.height > 0 && cell.width <= MaxCellPixels && cell.height <= MaxCellPixels;
}

// The smallest cell side c for which `cells` cells, a border of 2 pixels on
// each side and spare pixels fewer than c make at least `pixels`:
// cells c + 4 + (c - 1) >= pixels, so c = ceil((pixels - 3) / (cells + 1));
// 0 when even that leaves no room for the cells themselves.
int SmallestCellSide(int cells, int pixels) {
  if (cells <= 0 || pixels <= 3) return 0;
  const long long side = (static_cast<long long>(pixels) - 3 + cells) / (cells + 1);
  if (side * cells > pixels) return 0;
  return static_cast<int>(std::min<long long>(side, MaxCellPixels + 1));
}

}  // namespace

CellPixels CellSizeFromReplies(const TerminalReplies& replies, int columns, int rows) {
  CellPixels cell{replies.cell_width, replies.cell_height};
  if ((cell.width <= 0 || cell.height <= 0) && replies.text_width > 0 && replies.text_height > 0 && columns > 0 &&
      rows > 0) {
    cell = {replies.text_width / columns, replies.text_height / rows};
  }
  return Plausible(cell) ? cell : CellPixels{};
}

CellPixels CellSizeFromWindowPixels(int columns, int rows, int x_pixels, int y_pixels) {
  const CellPixels cell{SmallestCellSide(columns, x_pixels), SmallestCellSide(rows, y_pixels)};
  return Plausible(cell) ? cell : CellPixels{};
}

ImageLimit ImageLimitFromReplies(const TerminalReplies& replies) {
  return {std::max(replies.sixel_width, 0), std::max(replies.sixel_height, 0)};
}

std::string ImageLimitQuery() { return "\x1b[?2;1;0S"; }

WindowGeometry WindowFor(int columns, int rows, CellPixels reply_cell, int window_x_pixels, int window_y_pixels,
                         ImageLimit limit) {
  WindowGeometry window{columns, rows, {}};
  window.cell = reply_cell.Known() ? reply_cell
                                   : CellSizeFromWindowPixels(columns, rows, window_x_pixels, window_y_pixels);
  window.image_width_limit = limit.width;
  window.image_height_limit = limit.height;
  return window;
}

}  // namespace platform
