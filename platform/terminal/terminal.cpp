#include "platform/terminal/terminal.hpp"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/run_state.hpp"
#include "platform/terminal/key_input.hpp"
#include "platform/terminal/multiplexer.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_io.hpp"
#include "platform/terminal/terminal_modes.hpp"
#include "platform/terminal/terminal_output.hpp"
#include "platform/terminal/transcript_io.hpp"
#include "platform/text/system_errors.hpp"

namespace platform {

namespace {

Io* terminal = nullptr;
bool ended = false;

void Fail(const char* what) {
  const std::string reason = SystemErrorText(errno);
  std::fprintf(stderr, "antitrasformate: non posso preparare il terminale (%s: %s)\n", what, reason.c_str());
}

// The last way out: std::exit from anywhere.
void EndAtExit() { EndTerminal(Run().screen); }

// Standard input, output and error open, before anything else is: a run
// started with one of them closed (antitrasformate <&-) would otherwise
// have the wake pipe take its number, and wait on itself, or write its
// screens into its own input. A closed one becomes /dev/null: a closed
// input then ends at the first read (exit code 255), a closed output or
// error takes what is written and drops it.
bool OpenStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open, so this one gets the lowest free number.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) return false;
    if (opened != fd) {
      const bool moved = dup2(opened, fd) == fd;
      close(opened);
      if (!moved) return false;
    }
  }
  return true;
}

}  // namespace

Io* StartTerminal() {
  if (terminal != nullptr) return terminal;
  if (!OpenStandardDescriptors()) {
    Fail("/dev/null");
    return nullptr;
  }
  const bool input_terminal = isatty(STDIN_FILENO) == 1;
  const bool output_terminal = isatty(STDOUT_FILENO) == 1;
  const bool raw = input_terminal && output_terminal;
  if (input_terminal) {
    if (!SaveTerminalModes()) {
      Fail("tcgetattr");
      return nullptr;
    }
  }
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
  ended = true;
  terminal->Finish(screen);
  const SignalsHeld held;
  RestoreNow();
}

}  // namespace platform
