#include "platform/terminal/terminal_io.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/terminal/kept_files.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace platform {

namespace {

constexpr int DetectionWaitMs = 500;  // the most we wait for the replies

}  // namespace

TerminalIo::TerminalIo(bool raw, Multiplexer multiplexer) : input_(raw), multiplexer_(multiplexer) { QuerySize(); }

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
    // Keys typed ahead are taken before anything is drawn: the screen is
    // drawn only when the program is about to wait, so that a paste costs
    // one redraw, not one a key.
    if (const auto key = input_.TakeKey()) return *key;
    Show(screen, picture);
    EndIfOutputFailed();
    // Typed while the terminal was asked what it can show.
    if (const auto key = input_.TakeKey()) return *key;
    if (input_.Ended()) return Key{KeyKind::EndOfInput, 0};
    input_.Wait();
    TakeReplies();
  }
}

void TerminalIo::Finish(const Screen& screen) {
  if (TakeResize()) QuerySize();
  ShowScreen(screen);
}

std::vector<std::string> TerminalIo::KeepGraph(const Picture& picture, const std::string& png,
                                               const std::string& csv, const std::string& samples) {
  return WriteKeptGraph(picture, png, csv, samples);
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
  graph_window_ = WindowGeometry{0, 0, {}};
}

void TerminalIo::Show(const Screen& screen, const Picture* picture) {
  if (picture != nullptr) {
    ShowGraph(*picture);
  } else {
    ShowScreen(screen);
    if (detection_ == Detection::NotAsked) Ask();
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
  if (!graph_shown_) {
    // What to show with is settled as each graph begins.
    AwaitReplies();
    kind_ = ChooseGraphics(replies_);
  }
  const WindowGeometry window = Window();
  if (graph_shown_ && window == graph_window_ && shown_generation_ == graph.generation) return;
  std::string out = "\x1b[?25l\x1b[0m";
  // A graph shown before, at another size, goes first, image and all.
  if (graph_shown_) out += LeaveBytes();
  out += "\x1b[0;40m\x1b[H\x1b[2J\x1b[0m";  // the graph screen is black around the image
  out += WrapApcStrings(EncodeGraph(kind_, graph, window), multiplexer_);
  // Stopped from now on, the program takes its image away with it.
  const std::string leave = LeaveBytes() + "\x1b[0m\x1b[?25h\x1b[" + std::to_string(window.rows) + ";1H\r\n";
  Output(out, &leave);
  shown_generation_ = graph.generation;
  graph_window_ = window;
  graph_shown_ = true;
  frame_.valid = false;
}

// The bytes that take the graph away; the text screen is then redrawn in
// full.
std::string TerminalIo::LeaveGraph() {
  graph_shown_ = false;
  frame_.valid = false;
  return LeaveBytes();
}

std::string TerminalIo::LeaveBytes() const { return WrapApcStrings(LeaveGraphicsBytes(kind_), multiplexer_); }

// Ask the terminal what it can show, once. Keys typed meanwhile stay queued
// for the line editor; the replies are taken in as they come.
void TerminalIo::Ask() {
  detection_ = Detection::Done;
  if (!input_.Raw()) return;  // the replies would not come to us
  input_.DropReplies();
  Output(GraphicsQueries(multiplexer_));
  asked_at_ = std::chrono::steady_clock::now();
  detection_ = Detection::Asking;
}

// The replies read with the keys. Once DA1 has come every reply is in: the
// cell size and the largest image follow, for the window as it is now.
void TerminalIo::TakeReplies() {
  while (auto reply = input_.TakeReply()) {
    if (detection_ != Detection::Asking) continue;
    NoteReply(replies_, *reply);
  }
  if (detection_ == Detection::Asking && replies_.complete) {
    detection_ = Detection::Done;
    SettleSizes();
  }
}

// The cell size and the largest image, from the replies taken so far, for
// the window as it is now.
void TerminalIo::SettleSizes() {
  cell_ = CellSizeFromReplies(replies_, columns_, rows_);
  image_limit_ = ImageLimitFromReplies(replies_);
}

WindowGeometry TerminalIo::Window() const {
  return WindowFor(columns_, rows_, cell_, x_pixels_, y_pixels_, image_limit_);
}

// Before the first graph: the replies that may still come, for what is left
// of DetectionWaitMs since the queries went out. A terminal that never
// answers costs that only when the graph comes that soon.
void TerminalIo::AwaitReplies() {
  if (detection_ == Detection::NotAsked) Ask();
  while (detection_ == Detection::Asking && !input_.Ended() && !BreakPending()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        asked_at_ + std::chrono::milliseconds(DetectionWaitMs) - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    input_.ReadWithin(static_cast<int>(left.count()));
    TakeReplies();
  }
  if (detection_ == Detection::Asking) {
    // No DA1 in time: go by what came, and keep listening for the rest.
    SettleSizes();
  }
}

}  // namespace platform
