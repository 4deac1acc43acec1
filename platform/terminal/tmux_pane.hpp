// Asking the tmux server the program runs in where its pane stands in the
// terminal outside (multiplexer.hpp tells why and reads the answer).
//
// The command is run safely: the tmux binary is the running server's own
// (the program of the process TMUX names, which must be called tmux and be
// the user's), started with posix_spawn (no shell; the handlers of the
// program are not run in the child), its arguments fixed but for the socket
// and pane from TMUX and TMUX_PANE, its input and error output /dev/null;
// its answer, one short line, is awaited for half a second at most, and a
// Ctrl-C gives it up at once.
#pragma once

#include <optional>

#include "platform/terminal/multiplexer.hpp"

namespace platform {

// The place of the program's pane, of columns x rows cells, in the terminal
// outside tmux; none when tmux does not tell it for sure, in time.
std::optional<PanePlace> AskTmuxWhereThePaneIs(int columns, int rows);

}  // namespace platform
