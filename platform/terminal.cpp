/*
 * Starts and ends the run's one terminal, choosing the drawing or the transcript Io by what
 * standard input and output are. Ending is registered with atexit, so it also happens when the
 * program calls std::exit.
 */
#include "platform/terminal.hpp"

#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/key_input.hpp"
#include "platform/multiplexer.hpp"
#include "platform/run_state.hpp"
#include "platform/signals.hpp"
#include "platform/terminal_io.hpp"
#include "platform/transcript_io.hpp"

namespace platform {

namespace {

Io* terminal = nullptr;
bool ended = false;

void Fail(const char* what) {
  std::fprintf(stderr, "antitrasformate: cannot set up the terminal (%s: %s)\n", what, std::strerror(errno));
}

// The last way out: std::exit from anywhere.
void EndAtExit() { EndTerminal(Run().screen); }

}  // namespace

Io* StartTerminal() {
  if (terminal != nullptr) return terminal;
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const bool output_terminal = isatty(STDOUT_FILENO) == 1;
  const bool raw = input_terminal && output_terminal;
  if (input_terminal) {
    struct termios modes {};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
      Fail("tcgetattr");
      return nullptr;
    }
    // Saved before the handlers and raw mode exist, so a restore has the original modes to put
    // back.
    RememberTerminalModes(modes);
  }
  // The handlers write to this pipe, so it is opened before they are installed.
  if (!OpenWakePipe()) {
    Fail("pipe");
    return nullptr;
  }
  InstallHandlers();
  if (raw && !EnterRawMode()) {
    Fail("tcsetattr");
    return nullptr;
  }
  if (output_terminal) {
    StartDrawing("\x1b[0m\x1b[?25h");
    terminal = new TerminalIo(raw, MultiplexerFrom(std::getenv("TMUX"), std::getenv("TERM")));
  } else {
    terminal = new TranscriptIo();
  }
  std::atexit(EndAtExit);
  return terminal;
}

void EndTerminal(const Screen& screen) {
  if (terminal == nullptr || ended) return;
  // Set before Finish, so the call made at exit after an explicit one returns at once.
  ended = true;
  terminal->Finish(screen);
  // Holds back sent signals, so their handlers cannot cut into the restore.
  const SignalsHeld held;
  RestoreNow();
}

}  // namespace platform
