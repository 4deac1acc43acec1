// The terminal's modes: saved once at start-up, raw mode entered from them
// (again after a stop), and put back on every way out.
#pragma once

namespace platform {

// Reads and keeps the modes standard input's terminal has now; false when
// they cannot be read.
bool SaveTerminalModes();

// Puts the terminal in raw mode, from the modes saved at start-up; false
// when the terminal refuses.
bool EnterRawMode();

// Puts the saved modes back at once (not after the output has drained: a
// terminal that stopped reading would keep us waiting for ever), once raw
// mode has been entered; what was typed and not read goes. Safe in a signal
// handler (tcflush and tcsetattr only); done once per raw mode entered.
void RestoreTerminalModesNow();

}  // namespace platform
