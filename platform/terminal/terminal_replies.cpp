#include "platform/terminal/terminal_replies.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Collects the numbers between semicolons and skips other characters, so the leading ? and the
// final letter need no stripping: ?2;0;800;600S gives 2, 0, 800, 600. An empty field counts as 0,
// and the result has at least one value, even for an empty body.
std::vector<int> Parameters(std::string_view body) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      // Once the value reaches 100000 further digits are dropped, so it stays at or below 999999
      // and cannot overflow int.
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

// A colour component of an X colour value, 1 to 4 hex digits
// (rgb:RRRR/GGGG/BBBB), scaled to 0 ... 255; -1 when it is none.
int ColourComponent(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return -1;
  unsigned value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return -1;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // The largest value for this many digits, so that full scale gives 255 at every length: f is 15
  // of 15, ffff is 65535 of 65535. Adding half of it rounds to nearest: 8 gives (2040 + 7) / 15 =
  // 136.
  const unsigned most = (1u << (4 * digits.size())) - 1;
  return static_cast<int>((value * 255 + most / 2) / most);
}

// An X colour value, rgb:RRRR/GGGG/BBBB, after `prefix` in the
// body of an OSC reply.
std::optional<Rgb> ColourReply(std::string_view body, std::string_view prefix) {
  if (!body.starts_with(prefix)) return std::nullopt;
  body.remove_prefix(prefix.size());
  int components[3];
  for (int i = 0; i < 3; ++i) {
    // The first two components end at a slash and the last takes everything left, so a fourth
    // component leaves a slash in it that ColourComponent rejects.
    const std::size_t slash = i < 2 ? body.find('/') : body.size();
    if (slash == std::string_view::npos) return std::nullopt;
    components[i] = ColourComponent(body.substr(0, slash));
    if (components[i] < 0) return std::nullopt;
    // For the last component slash + 1 is past the end, and remove_prefix must not be given more
    // than the size.
    body.remove_prefix(std::min(slash + 1, body.size()));
  }
  return Rgb{static_cast<std::uint8_t>(components[0]), static_cast<std::uint8_t>(components[1]),
             static_cast<std::uint8_t>(components[2])};
}

// OSC 4 ; 0 ; colour (the terminal's colour 0) and OSC 11 ; colour (its
// default background).
void NoteColour(TerminalReplies& replies, std::string_view body) {
  // A body that matches neither prefix, or holds a malformed colour, changes nothing, not even
  // heard.
  if (const auto colour = ColourReply(body, "4;0;rgb:")) {
    replies.black = *colour;
    replies.black_known = true;
    replies.heard = true;
  } else if (const auto background = ColourReply(body, "11;rgb:")) {
    replies.background = *background;
    replies.background_known = true;
    replies.heard = true;
  }
}

// A background dark enough to be the terminal's black: no component above
// a quarter.
bool Dark(const Rgb& colour) { return colour.r <= 64 && colour.g <= 64 && colour.b <= 64; }

}  // namespace

std::string GraphicsQueries(Multiplexer multiplexer) {
  constexpr std::string_view kitty = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  constexpr std::string_view colour = "\x1b]4;0;?\x1b\\\x1b]11;?\x1b\\";
  constexpr std::string_view da1 = "\x1b[c";
  const std::string rest = "\x1b[?1;1;0S\x1b[?2;1;0S\x1b[14t\x1b[16t";
  switch (multiplexer) {
    case Multiplexer::Tmux:
      return ForOuterTerminal(std::string(kitty) + std::string(colour) + std::string(da1), multiplexer) + rest +
             std::string(da1);
    case Multiplexer::Screen: return rest + std::string(colour) + std::string(da1);
    case Multiplexer::None: break;
  }
  return std::string(kitty) + rest + std::string(colour) + std::string(da1);
}

TerminalReplies ExpectedReplies(Multiplexer multiplexer) {
  TerminalReplies replies;
  replies.da1_expected = multiplexer == Multiplexer::Tmux ? 2 : 1;
  return replies;
}

void NoteReply(TerminalReplies& replies, const Sequence& reply) {
  const std::string& body = reply.body;
  if (reply.kind == SequenceKind::Apc) {
    // ESC _ G i=31 ; OK ESC \  (an error would read i=31;ENOENT:...)
    if (body.starts_with("Gi=31")) replies.heard = true;
    if (body.starts_with("Gi=31") && body.find(";OK") != std::string::npos) replies.kitty = true;
    return;
  }
  if (reply.kind == SequenceKind::Osc) {
    NoteColour(replies, body);
    return;
  }
  if (reply.kind != SequenceKind::Csi || body.empty()) return;
  const std::vector<int> values = Parameters(body);
  if (body.front() == '?' && body.back() == 'S' && values.size() >= 2) {
    // A refusal counts as heard too, since it shows that the terminal answers; only the size needs
    // status 0.
    replies.heard = true;
    // XTSMGRAPHICS ? 2 ; 0 (success) ; width ; height S
    if (values.size() >= 4 && values[0] == 2 && values[1] == 0) {
      replies.sixel_width = values[2];
      replies.sixel_height = values[3];
    }
  } else if (body.front() == '?' && body.back() == 'c') {  // DA1 ? class ; features c: the last reply
    if (replies.da1_seen == 0) {
      // values[0] is the class, so the search for 4 starts after it: ?62;4;6c sets sixel, while
      // ?4;6c does not. Later DA1 replies do not touch sixel.
      for (std::size_t i = 1; i < values.size(); ++i) replies.sixel = replies.sixel || values[i] == 4;
    }
    replies.heard = true;
    ++replies.da1_seen;
    replies.complete = replies.da1_seen >= replies.da1_expected;
  } else if (body.front() != '?' && body.back() == 't' && values.size() >= 3) {
    if (values[0] == 6) {  // 6 ; cell height ; cell width t
      replies.cell_height = values[1];
      replies.cell_width = values[2];
      replies.heard = true;
    } else if (values[0] == 4) {  // 4 ; text area height ; width t
      replies.text_height = values[1];
      replies.text_width = values[2];
      replies.heard = true;
    }
  }
}

int ReplyWaitMs(const TerminalReplies& replies) { return replies.heard ? 500 : 80; }

GraphBlack TheTerminalsBlack(const TerminalReplies& replies) {
  if (replies.background_known && Dark(replies.background)) return {replies.background, true};
  if (replies.black_known) return {replies.black, false};
  return {};
}

Picture InTheTerminalsBlack(const Picture& picture, const TerminalReplies& replies) {
  Picture shown = picture;
  const Rgb black = TheTerminalsBlack(replies).colour;
  for (Rgb& colour : shown.palette) {
    if (colour == Rgb{0, 0, 0}) colour = black;
  }
  return shown;
}

GraphicsKind ChooseGraphics(const TerminalReplies& replies) {
  if (replies.kitty) return GraphicsKind::Kitty;
  if (replies.sixel) return GraphicsKind::Sixel;
  return GraphicsKind::Symbols;
}

namespace {

bool Plausible(const CellPixels& cell) {
  return cell.width >= MinCellPixels.width && cell.height >= MinCellPixels.height && cell.width <= MaxCellPixels &&
         cell.height <= MaxCellPixels;
}

// The smallest cell side c for which `cells` cells, a border of 2 pixels on
// each side and spare pixels fewer than c make at least `pixels`:
// cells c + 4 + (c - 1) >= pixels, so c = ceil((pixels - 3) / (cells + 1));
// 0 when even that leaves no room for the cells themselves.
int SmallestCellSide(int cells, int pixels) {
  if (cells <= 0 || pixels <= 3) return 0;
  // Adding cells before dividing by cells + 1 rounds up. The 322 pixels for 53 columns give (319 +
  // 53) / 54 = 6, and 210 for 15 rows give (207 + 15) / 16 = 13.
  const long long side = (static_cast<long long>(pixels) - 3 + cells) / (cells + 1);
  // With 80 cells in 50 pixels the formula gives 1, but 80 cells of 1 pixel do not fit.
  if (side * cells > pixels) return 0;
  // Capping one above the bound keeps the value within int and still lets Plausible reject it.
  return static_cast<int>(std::min<long long>(side, MaxCellPixels + 1));
}

}  // namespace

CellPixels CellSizeFromReplies(const TerminalReplies& replies, int columns, int rows) {
  CellPixels cell{replies.cell_width, replies.cell_height};
  // The text area is used only when a side of the cell size is missing; a reported cell that is
  // too large ends as 0 x 0 without this fallback. The division rounds down: 805 pixels over 80
  // columns give 10.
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
  const ImageLimit said{std::max(replies.sixel_width, 0), std::max(replies.sixel_height, 0)};
  // A side of 0 says nothing of that side; one below the smallest we believe
  // in takes the whole answer with it.
  const bool too_small = (said.width > 0 && said.width < MinImageLimit.width) ||
                         (said.height > 0 && said.height < MinImageLimit.height);
  return too_small ? ImageLimit{} : said;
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
