#include "platform/terminal_io.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/signals.hpp"

namespace platform {

namespace {

constexpr int DetectionWaitMs = 500;  // the most we wait for the replies

bool Same(const WindowGeometry& a, const WindowGeometry& b) {
  return a.columns == b.columns && a.rows == b.rows && a.pixel_width == b.pixel_width &&
         a.pixel_height == b.pixel_height;
}

bool SamePicture(const Picture& a, const Picture& b) {
  return a.frame.pixels == b.frame.pixels && a.palette == b.palette && a.ranks == b.ranks;
}

}  // namespace

TerminalIo::TerminalIo(bool raw) : input_(raw) { QuerySize(); }

Key TerminalIo::WaitKey(const Screen& screen, const Picture* picture) {
  for (;;) {
    if (input_.TakeBreak()) return Key{KeyKind::Break, 0};
    if (TakeContinue()) {  // back from a stop: the shell may have reset the terminal
      input_.Continued();
      ForgetWhatIsShown();
    }
    if (TakeResize()) {
      // Redraw in full after every resize, even when the size comes out as
      // before: a quick resize there and back may have cut rows off the
      // terminal's screen.
      QuerySize();
      ForgetWhatIsShown();
    }
    Show(screen, picture);
    if (const auto key = input_.TakeKey()) return *key;
    if (input_.Ended()) return Key{KeyKind::EndOfInput, 0};
    input_.Wait();
  }
}

void TerminalIo::Finish(const Screen& screen) {
  if (TakeResize()) QuerySize();
  const std::string out = ScreenBytes(screen);
  const std::string leave = LeaveScreen(frame_);
  Output(out, &leave);
}

void TerminalIo::QuerySize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
    x_pixels_ = size.ws_xpixel;
    y_pixels_ = size.ws_ypixel;
  } else {
    columns_ = ScreenColumns;
    rows_ = ScreenRows;
    x_pixels_ = y_pixels_ = 0;
  }
}

// The terminal's screen is no longer known: draw the next screen or graph
// in full.
void TerminalIo::ForgetWhatIsShown() {
  frame_.valid = false;
  graph_window_ = WindowGeometry{0, 0, 0, 0};
}

void TerminalIo::Show(const Screen& screen, const Picture* picture) {
  if (picture != nullptr) {
    ShowGraph(*picture);
  } else {
    ShowScreen(screen);
  }
}

// The bytes that take the graph away, if one is shown, and bring the
// terminal to the screen.
std::string TerminalIo::ScreenBytes(const Screen& screen) {
  std::string out;
  if (graph_shown_) out += LeaveGraph();
  out += RenderScreen(frame_, screen, columns_, rows_);
  return out;
}

void TerminalIo::ShowScreen(const Screen& screen) {
  const std::string out = ScreenBytes(screen);
  if (out.empty()) return;
  const std::string leave = LeaveScreen(frame_);
  Output(out, &leave);
}

void TerminalIo::ShowGraph(const Picture& graph) {
  if (!detected_) Detect();
  const WindowGeometry window = WindowFor(columns_, rows_, cell_, x_pixels_, y_pixels_);
  if (graph_shown_ && Same(window, graph_window_) && SamePicture(*shown_graph_, graph)) return;
  std::string out = "\x1b[?25l\x1b[0m";
  if (graph_shown_) out += LeaveGraphicsBytes(kind_);
  out += "\x1b[0;40m\x1b[H\x1b[2J\x1b[0m";  // the graph screen is black around the image
  out += EncodeGraph(kind_, graph, window);
  // Stopped from now on, the program takes its image away with it.
  const std::string leave =
      LeaveGraphicsBytes(kind_) + "\x1b[0m\x1b[?25h\x1b[" + std::to_string(window.rows) + ";1H\r\n";
  Output(out, &leave);
  if (!shown_graph_) shown_graph_ = std::make_unique<Picture>();
  *shown_graph_ = graph;
  graph_window_ = window;
  graph_shown_ = true;
  frame_.valid = false;
}

// The bytes that take the graph away; the text screen is then redrawn in
// full.
std::string TerminalIo::LeaveGraph() {
  graph_shown_ = false;
  frame_.valid = false;
  return LeaveGraphicsBytes(kind_);
}

// Ask the terminal what it can show. Keys typed meanwhile stay queued for
// the line editor; replies that come too late are dropped by the decoder.
void TerminalIo::Detect() {
  detected_ = true;
  kind_ = GraphicsKind::Symbols;
  if (!input_.Raw()) return;  // the replies would not come to us
  input_.DropReplies();
  Output(GraphicsQueries());
  TerminalReplies replies;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DetectionWaitMs);
  while (!replies.complete && !input_.Ended() && !BreakPending()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    input_.ReadWithin(static_cast<int>(left.count()));
    while (auto reply = input_.TakeReply()) NoteReply(replies, *reply);
  }
  kind_ = ChooseGraphics(replies);
  cell_ = CellSizeFromReplies(replies, columns_, rows_);
}

}  // namespace platform
