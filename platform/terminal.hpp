// The user's terminal: raw mode, keys, drawing the screen model (or the
// graph), and putting the terminal back as it was on every way out.
#pragma once

#include "platform/io.hpp"

namespace platform {

// Prepares the terminal (or the transcript, when standard output is not a
// terminal) and installs the handlers that restore it. On failure writes why
// to standard error and returns nullptr.
Io* StartTerminal();
// Shows the last screen and restores the terminal.
void EndTerminal(const Screen& screen);

}  // namespace platform
