#include "platform/terminal/terminal_io.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/terminal/kept_graph_files.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/terminal/tmux_pane.hpp"

namespace platform {

namespace {

// How long after the queries their replies may still come (over a slow
// link, seconds late), and an ESC waits for the rest of one.
constexpr int ReplyPatienceMs = 4000;

bool ReadWhileWriting(void* io) { return static_cast<KeyInput*>(io)->WantsInput(); }
void ReadInput(void* io) { static_cast<KeyInput*>(io)->ReadDuringOutput(); }

}  // namespace

TerminalIo::TerminalIo(bool raw, Multiplexer multiplexer)
    : input_(raw), multiplexer_(multiplexer), replies_(ExpectedReplies(multiplexer)) {
  QuerySize();
  if (raw) ReadInputWhileWriting(ReadWhileWriting, ReadInput, &input_);
}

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
      AskAgainAfterResize();
    }
    // Keys typed ahead are taken before anything is drawn: the screen is
    // drawn only when the program is about to wait, so that a paste costs
    // one redraw, not one a key.
    if (const auto key = input_.TakeKey()) return *key;
    Show(screen, picture);
    EndIfOutputFailed();
    // A Ctrl-C, or replies, read while the screen was written (they may
    // change what is to be shown): seen to before anything else.
    if (BreakPending() || TakeReplies()) continue;
    // Typed while the terminal was asked what it can show.
    if (const auto key = input_.TakeKey()) return *key;
    if (input_.Ended()) return Key{KeyKind::EndOfInput, 0};
    input_.Wait(RepliesExpected() ? asked_at_ + std::chrono::milliseconds(ReplyPatienceMs)
                                  : std::chrono::steady_clock::time_point{});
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
  if (graph_shown_ && window == graph_window_ && shown_generation_ == graph.generation && chosen_kind_ == kind_) {
    return;
  }
  // Inside tmux a kitty image goes to the pane's place in the terminal
  // outside, asked of tmux at every drawing (a resize may have moved the
  // pane); where that place is not known for sure, the graph is drawn in
  // symbols, which never leave the pane.
  std::optional<PanePlace> pane;
  if (kind_ == GraphicsKind::Kitty && multiplexer_ == Multiplexer::Tmux) pane = AskTmuxWhereThePaneIs(columns_, rows_);
  const GraphicsKind kind = kind_ == GraphicsKind::Kitty && multiplexer_ == Multiplexer::Tmux && !pane
                                ? GraphicsKind::Symbols
                                : kind_;
  std::string out = "\x1b[?25l\x1b[0m";
  // A graph shown before, at another size or of another kind, goes first,
  // image and all.
  const std::string old_image = graph_shown_ ? LeaveBytes() : std::string();
  out += old_image;
  chosen_kind_ = kind_;
  shown_kind_ = kind;
  // The graph screen is black around the image: colour 0, or the
  // terminal's own background when that is its black.
  out += TheTerminalsBlack(replies_).default_background ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[0;40m\x1b[H\x1b[2J\x1b[0m";
  const std::string image = EncodeGraph(kind, InTheTerminalsBlack(graph, replies_), window);
  out += pane ? WrapApcStringsInPane(image, *pane) : WrapApcStrings(image, multiplexer_);
  // Stopped from now on, even before the last byte is out, the program
  // takes its image away with it.
  const std::string leave = LeaveBytes() + "\x1b[0m\x1b[?25h\x1b[" + std::to_string(window.rows) + ";1H\r\n";
  const std::string either = old_image + leave;
  Output({}, &either);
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

std::string TerminalIo::LeaveBytes() const {
  return WrapApcStrings(LeaveGraphicsBytes(shown_kind_), multiplexer_);
}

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

// The replies read with the keys (whether there were any). Once every DA1
// has come every reply is in: the cell size and the largest image follow,
// and the kind of the graph when one is shown (it is then shown again, if
// that changed). Later, only the largest sixel picture, asked again after a
// resize, still counts.
bool TerminalIo::TakeReplies() {
  bool taken = false;
  while (auto reply = input_.TakeReply()) {
    taken = true;
    if (detection_ == Detection::Asking) {
      NoteReply(replies_, *reply);
      continue;
    }
    TerminalReplies later = replies_;
    NoteReply(later, *reply);
    replies_.sixel_width = later.sixel_width;
    replies_.sixel_height = later.sixel_height;
    image_limit_ = ImageLimitFromReplies(replies_);
  }
  if (detection_ == Detection::Asking && replies_.complete) {
    detection_ = Detection::Done;
    SettleSizes();
    if (graph_shown_) kind_ = ChooseGraphics(replies_);
  }
  return taken;
}

// Whether replies to the queries may still come; once the time for them is
// over, the replies are taken as they are.
bool TerminalIo::RepliesExpected() {
  if (detection_ != Detection::Asking) return false;
  if (std::chrono::steady_clock::now() < asked_at_ + std::chrono::milliseconds(ReplyPatienceMs)) return true;
  detection_ = Detection::Done;
  SettleSizes();
  return false;
}

// The cell size and the largest image, from the replies taken so far, for
// the window as it is now.
void TerminalIo::SettleSizes() {
  cell_ = CellSizeFromReplies(replies_, columns_, rows_);
  image_limit_ = ImageLimitFromReplies(replies_);
}

// A terminal that said how large a sixel picture it takes may have said
// no more than its window's size: ask again for the window as it is now.
// Until the answer comes, the picture keeps within the last one.
void TerminalIo::AskAgainAfterResize() {
  if (input_.Raw() && detection_ == Detection::Done && (replies_.sixel_width > 0 || replies_.sixel_height > 0)) {
    Output(ImageLimitQuery());
  }
}

WindowGeometry TerminalIo::Window() const {
  return WindowFor(columns_, rows_, cell_, x_pixels_, y_pixels_, image_limit_);
}

// Before the first graph: the replies that may still come, for what is left
// of ReplyWaitMs since the queries went out. A terminal that never answers
// costs that short wait only when the graph comes that soon; one that
// answers late has its replies taken when they come.
void TerminalIo::AwaitReplies() {
  if (detection_ == Detection::NotAsked) Ask();
  while (detection_ == Detection::Asking && !input_.Ended() && !BreakPending()) {
    const int wait = ReplyWaitMs(replies_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        asked_at_ + std::chrono::milliseconds(wait) - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    input_.ReadWithin(static_cast<int>(left.count()));
    TakeReplies();
  }
  if (detection_ == Detection::Asking) {
    // Not all in yet: go by what came, and keep listening for the rest.
    SettleSizes();
  }
}

}  // namespace platform
