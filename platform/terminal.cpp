#include "platform/terminal.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/display.hpp"
#include "platform/picture.hpp"
#include "platform/keys.hpp"
#include "platform/render.hpp"
#include "platform/run_state.hpp"

// Besides what the renderer writes (see render.hpp), this file sends:
//
//   ESC _ G i=31,s=1,v=1,a=q,t=d,f=24 ; AAAA ESC \    kitty graphics query
//   ESC [ ? 1 ; 1 ; 0 S   ESC [ ? 2 ; 1 ; 0 S         XTSMGRAPHICS: sixel
//                                                     colour registers, size
//   ESC [ 14 t   ESC [ 16 t                           window and cell size
//                                                     in pixels
//   ESC [ c                                           DA1, answered by every
//                                                     terminal: its reply
//                                                     comes last (4: sixel)
//   ESC [ 0;40 m ESC [ H ESC [ 2 J ESC [ 0 m          clear to black before
//                                                     a graph
//
// and the bytes of the graph encoders (display.hpp).

namespace platform {

namespace {

constexpr int EscapeWaitMs = 40;      // a lone Esc is an Esc after this long
constexpr int DetectionWaitMs = 500;  // the most we wait for the replies
constexpr int MaxCellPixels = 256;
constexpr int MaxWindowPixels = 1 << 16;

// ---- What the signal handlers may touch ------------------------------------

struct termios saved_termios;
volatile sig_atomic_t raw_active = 0;      // saved_termios must be put back
volatile sig_atomic_t drawing_active = 0;  // leave_bytes must be written
char leave_bytes[256];
volatile sig_atomic_t leave_length = 0;
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t pending_break = 0;
volatile sig_atomic_t pending_resize = 0;
volatile sig_atomic_t pending_continue = 0;

// Signals that end the program: the terminal is put back first. These may
// already have a handler (a sanitizer's), which then takes over.
constexpr int DeadlySignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// These end it too when nobody has claimed them; one that has a handler
// already (a profiler's timer, say) is left to it.
constexpr int OtherDeadlySignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
};
// The ones another process sends: held while the screen is written.
constexpr int SentSignals[] = {
    SIGINT, SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#if defined(SIGPWR)
    SIGPWR,
#endif
};

void Wake() {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnInterrupt(int) {
  pending_break = 1;
  Wake();
}
void OnResize(int) {
  pending_resize = 1;
  Wake();
}
void OnContinue(int) {
  pending_continue = 1;
  Wake();
}

// Async-signal-safe: write and tcsetattr only.
void RestoreNow() {
  if (drawing_active) {
    const char* p = leave_bytes;
    std::size_t left = static_cast<std::size_t>(leave_length);
    while (left > 0) {
      const ssize_t n = write(STDOUT_FILENO, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    drawing_active = 0;
  }
  if (raw_active) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
    raw_active = 0;
  }
}

// What each deadly signal did before we came: a sanitizer's report, or the
// default death.
struct sigaction previous_actions[NSIG];

// Put the terminal back, then let the signal do what it did before. A fault
// raised by the processor (a bad address, say) is left to happen again when
// the handler returns; a signal sent by a process is sent again.
void OnDeadly(int sig, siginfo_t* info, void*) {
  RestoreNow();
  sigaction(sig, &previous_actions[sig], nullptr);
  const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info != nullptr &&
                     info->si_code > 0;
  if (!fault) raise(sig);
}

// The handlers must not run while the bytes of a screen are half written,
// nor while leave_bytes changes.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : SentSignals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (n <= 0) return;  // nowhere to write to: nothing more to do
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Write bytes; `leave` (when given) is what must be written if the program
// is stopped from now on.
void Output(std::string_view bytes, const std::string* leave = nullptr) {
  const SignalsHeld held;
  WriteAll(bytes);
  if (leave != nullptr) {
    const std::size_t n = std::min(leave->size(), sizeof leave_bytes);
    std::memcpy(leave_bytes, leave->data(), n);
    leave_length = static_cast<sig_atomic_t>(n);
  }
}

bool EnterRawMode() {
  struct termios raw = saved_termios;
  // Input: no SIGINT on a break, no CR-to-NL mapping (Enter arrives as CR),
  // no parity check, no stripping of the eighth bit (UTF-8 needs it), no
  // XON/XOFF flow control (^S and ^Q are plain bytes).
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Output: no post-processing; every line end we write is an explicit CR LF.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Control: 8-bit characters.
  raw.c_cflag |= CS8;
  // Local: no echo (the screen model echoes), no line editing, no ^V, and no
  // signals from ^C, ^Z, ^\ (^C arrives as a byte: Ctrl-Break).
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // read returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return false;
  raw_active = 1;
  return true;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// Whether a signal's action is the plain disposition given (SIG_DFL or
// SIG_IGN), not a handler.
bool Disposed(int sig, void (*disposition)(int)) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0) return false;
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == disposition;
}

void InstallHandlers() {
  static char alternate_stack[64 * 1024];  // a stack overflow still gets restored
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  // A signal the program was started with ignored (nohup, a background
  // job) stays ignored.
  if (!Disposed(SIGINT, SIG_IGN)) Install(SIGINT, OnInterrupt, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  auto install_deadly = [](int sig) {
    struct sigaction action {};
    action.sa_sigaction = OnDeadly;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigaction(sig, &action, &previous_actions[sig]);
  };
  for (int sig : DeadlySignals) {
    if (!Disposed(sig, SIG_IGN)) install_deadly(sig);
  }
  for (int sig : OtherDeadlySignals) {
    if (Disposed(sig, SIG_DFL)) install_deadly(sig);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(RestoreNow);  // a sanitizer's report ends the program with _exit
#endif
}

// ---- The Io ----------------------------------------------------------------

class TerminalIo final : public Io {
 public:
  TerminalIo(bool raw, bool draw) : raw_(raw), draw_(draw) {
    if (draw_) QuerySize();
  }

  Key WaitKey(const Screen& screen, const Picture* picture) override {
    for (;;) {
      if (pending_break) {
        pending_break = 0;
        keys_.clear();
        decoder_.Reset();
        return Key{KeyKind::Break, 0};
      }
      if (pending_continue) {  // back from a stop: the shell may have reset the terminal
        pending_continue = 0;
        if (raw_) EnterRawMode();
        frame_.valid = false;
        graph_window_ = WindowGeometry{0, 0, 0, 0};
      }
      if (pending_resize) {
        // Redraw in full after every resize, even when the size comes out
        // as before: a quick resize there and back may have cut rows off
        // the terminal's screen.
        pending_resize = 0;
        if (draw_) {
          QuerySize();
          frame_.valid = false;
          graph_window_ = WindowGeometry{0, 0, 0, 0};
        }
      }
      Show(screen, picture);
      if (!keys_.empty()) {
        const Key key = keys_.front();
        keys_.pop_front();
        if (key.kind == KeyKind::Enter) page_written_ = false;
        return key;
      }
      if (eof_) return Key{KeyKind::EndOfInput, 0};
      ReadInput();
    }
  }

  void Finish(const Screen& screen) override {
    if (draw_) {
      if (pending_resize) {
        pending_resize = 0;
        QuerySize();
      }
      std::string out;
      if (graph_shown_) out += LeaveGraph();
      out += RenderScreen(frame_, screen, columns_, rows_);
      const std::string leave = LeaveScreen(frame_);
      Output(out, &leave);
    } else {
      Output(TranscriptPage(screen));
    }
  }

 private:
  void QuerySize() {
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

  void Show(const Screen& screen, const Picture* graph) {
    if (!draw_) {
      if (page_written_) return;
      page_written_ = true;
      Output(graph != nullptr ? "\f\n" + EncodeTranscriptGraph(*graph) : TranscriptPage(screen));
      return;
    }
    if (graph != nullptr) {
      ShowGraph(*graph);
      return;
    }
    std::string out;
    if (graph_shown_) out += LeaveGraph();
    out += RenderScreen(frame_, screen, columns_, rows_);
    if (out.empty()) return;
    const std::string leave = LeaveScreen(frame_);
    Output(out, &leave);
  }

  // ---- graphics

  WindowGeometry Geometry() const {
    WindowGeometry window{columns_, rows_, 0, 0};
    long width = 0;
    long height = 0;
    if (cell_width_ > 0 && cell_height_ > 0) {
      width = static_cast<long>(cell_width_) * columns_;
      height = static_cast<long>(cell_height_) * rows_;
    } else if (x_pixels_ > 0 && y_pixels_ > 0) {
      width = x_pixels_;
      height = y_pixels_;
    }
    if (width <= MaxWindowPixels && height <= MaxWindowPixels) {
      window.pixel_width = static_cast<int>(width);
      window.pixel_height = static_cast<int>(height);
    }
    return window;
  }

  static bool Same(const WindowGeometry& a, const WindowGeometry& b) {
    return a.columns == b.columns && a.rows == b.rows && a.pixel_width == b.pixel_width &&
           a.pixel_height == b.pixel_height;
  }

  void ShowGraph(const Picture& graph) {
    if (!detected_) Detect();
    const WindowGeometry window = Geometry();
    if (graph_shown_ && Same(window, graph_window_) && shown_graph_->frame.pixels == graph.frame.pixels &&
        shown_graph_->palette == graph.palette && shown_graph_->ranks == graph.ranks) {
      return;
    }
    std::string out = "\x1b[?25l\x1b[0m";
    if (graph_shown_ && kind_ == GraphicsKind::Kitty) out += KittyRemoveImages();
    out += "\x1b[0;40m\x1b[H\x1b[2J\x1b[0m";  // the graph screen is black around the image
    switch (kind_) {
      case GraphicsKind::Kitty: out += EncodeKitty(graph, window); break;
      case GraphicsKind::Sixel: out += EncodeSixel(graph, window); break;
      case GraphicsKind::Symbols: out += EncodeSymbols(graph, window); break;
    }
    // Stopped from now on, the program takes its image away with it.
    const std::string leave = (kind_ == GraphicsKind::Kitty ? KittyRemoveImages() : std::string()) +
                              "\x1b[0m\x1b[?25h\x1b[" + std::to_string(window.rows) + ";1H\r\n";
    Output(out, &leave);
    if (!shown_graph_) shown_graph_ = std::make_unique<Picture>();
    *shown_graph_ = graph;
    graph_window_ = window;
    graph_shown_ = true;
    frame_.valid = false;
  }

  // The bytes that take the graph away; the text screen is then redrawn
  // in full.
  std::string LeaveGraph() {
    graph_shown_ = false;
    frame_.valid = false;
    return kind_ == GraphicsKind::Kitty ? KittyRemoveImages() : std::string();
  }

  // Ask the terminal what it can show. Keys typed meanwhile stay queued for
  // the line editor; replies that come too late are dropped by the decoder.
  void Detect() {
    detected_ = true;
    kind_ = GraphicsKind::Symbols;
    if (!raw_) return;  // the replies would not come to us
    decoder_.DropSequences();
    Output(GraphicsQueries());
    TerminalReplies replies;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DetectionWaitMs);
    while (!replies.complete && !eof_ && !pending_break) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
      if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
      if (fds[1].revents != 0) DrainWakePipe();
      if (fds[0].revents != 0) ReadOnce();
      while (auto reply = decoder_.NextSequence()) NoteReply(replies, *reply);
    }
    kind_ = ChooseGraphics(replies);
    cell_width_ = replies.cell_width;
    cell_height_ = replies.cell_height;
    if ((cell_width_ <= 0 || cell_height_ <= 0) && replies.text_width > 0 && replies.text_height > 0) {
      cell_width_ = replies.text_width / columns_;
      cell_height_ = replies.text_height / rows_;
    }
    // A cell of more than MaxCellPixels is no terminal we know: ask the
    // window instead.
    if (cell_width_ <= 0 || cell_height_ <= 0 || cell_width_ > MaxCellPixels || cell_height_ > MaxCellPixels) {
      cell_width_ = cell_height_ = 0;
    }
  }

  // ---- input

  void DrainWakePipe() {
    char sink[64];
    while (read(wake_pipe[0], sink, sizeof sink) > 0) {
    }
  }

  void ReadInput() {
    // A signal that came while the graphics detection drained the wake pipe
    // is still to be handled: do not block before the caller has seen it.
    if (pending_break || pending_resize || pending_continue) return;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    const int timeout = decoder_.EscapePending() ? EscapeWaitMs : -1;
    const int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno != EINTR) eof_ = true;  // no way to wait for input: treat as its end
      return;
    }
    if (ready == 0) {
      decoder_.ExpireEscape();
      TakeKeys(raw_);
      return;
    }
    if (fds[1].revents != 0) DrainWakePipe();
    if (fds[0].revents != 0) ReadOnce();
  }

  void ReadOnce() {
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      if (!raw_ && partial_line_) keys_.push_back(Key{KeyKind::Enter, 0});  // a last line without its line end
      partial_line_ = false;
      eof_ = true;
      return;
    }
    if (raw_) {
      decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      TakeKeys(true);
      return;
    }
    // A line of input is typed text, then Enter; only its characters count.
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        decoder_.Reset();
        TakeKeys(false);
        keys_.push_back(Key{KeyKind::Enter, 0});
        partial_line_ = false;
      } else {
        decoder_.Feed(static_cast<std::uint8_t>(buffer[i]));
        partial_line_ = true;
      }
    }
    TakeKeys(false);
  }

  void TakeKeys(bool all) {
    while (auto key = decoder_.NextKey()) {
      if (all || key->kind == KeyKind::Character) keys_.push_back(*key);
    }
  }

  const bool raw_;   // raw mode: keys come one by one
  const bool draw_;  // standard output is a terminal

  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool eof_ = false;
  bool partial_line_ = false;
  bool page_written_ = false;

  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  int x_pixels_ = 0;
  int y_pixels_ = 0;
  Frame frame_;

  bool detected_ = false;
  GraphicsKind kind_ = GraphicsKind::Symbols;
  int cell_width_ = 0;
  int cell_height_ = 0;
  bool graph_shown_ = false;
  std::unique_ptr<Picture> shown_graph_;
  WindowGeometry graph_window_;
};

TerminalIo* terminal = nullptr;
bool ended = false;

void Fail(const char* what) {
  std::fprintf(stderr, "antitrasformate: cannot set up the terminal (%s: %s)\n", what, std::strerror(errno));
}

// The last way out: std::exit from anywhere.
void EndAtExit() { EndTerminal(Run().screen); }

}  // namespace

std::string_view GraphicsQueries() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[?1;1;0S\x1b[?2;1;0S"
         "\x1b[14t\x1b[16t"
         "\x1b[c";
}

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

void NoteReply(TerminalReplies& replies, const Sequence& reply) {
  const std::string& body = reply.body;
  if (reply.kind == SequenceKind::Apc) {
    // ESC _ G i=31 ; OK ESC \  (an error would read i=31;ENOENT:...)
    if (body.starts_with("Gi=31") && body.find(";OK") != std::string::npos) replies.kitty = true;
    return;
  }
  if (reply.kind != SequenceKind::Csi || body.empty()) return;
  const std::vector<int> values = Parameters(body);
  if (body.front() == '?' && body.back() == 'c') {  // DA1 ? class ; features c: the last reply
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

Io* StartTerminal() {
  if (terminal != nullptr) return terminal;
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const bool output_terminal = isatty(STDOUT_FILENO) == 1;
  const bool raw = input_terminal && output_terminal;
  if (input_terminal && tcgetattr(STDIN_FILENO, &saved_termios) != 0) {
    Fail("tcgetattr");
    return nullptr;
  }
  if (pipe(wake_pipe) != 0) {
    Fail("pipe");
    return nullptr;
  }
  for (int fd : wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  InstallHandlers();
  if (raw && !EnterRawMode()) {
    Fail("tcsetattr");
    return nullptr;
  }
  if (output_terminal) {
    const std::string leave = "\x1b[0m\x1b[?25h";
    Output("", &leave);
    drawing_active = 1;
  }
  terminal = new TerminalIo(raw, output_terminal);
  std::atexit(EndAtExit);
  return terminal;
}

void EndTerminal(const Screen& screen) {
  if (terminal == nullptr || ended) return;
  ended = true;
  terminal->Finish(screen);
  const SignalsHeld held;
  RestoreNow();
}

}  // namespace platform
