#include "platform/terminal/terminal_modes.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Touched by signal handlers (RestoreTerminalModesNow).
struct termios saved_modes;
volatile sig_atomic_t raw_active = 0;  // saved_modes must be put back

}  // namespace

bool SaveTerminalModes() { return tcgetattr(STDIN_FILENO, &saved_modes) == 0; }

bool EnterRawMode() {
  struct termios raw = saved_modes;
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

void RestoreTerminalModesNow() {
  if (!raw_active) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  raw_active = 0;
}

}  // namespace platform
