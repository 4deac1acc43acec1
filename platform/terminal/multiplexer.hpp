// Running inside a terminal multiplexer. tmux and screen take an APC string
// (ESC _ ... ST, the kitty graphics protocol) for a window title of their
// own, so none may reach them raw:
//   tmux (TMUX set)           the kitty query and images go wrapped in
//                             tmux's passthrough, ESC P tmux; ... ST with
//                             every ESC inside doubled, which tmux hands to
//                             the terminal outside when the user has
//                             allow-passthrough on (and drops otherwise);
//   screen (TERM screen...,   no kitty query at all;
//   TMUX not set)
// Sixel and the other queries go as they are: a multiplexer answers DA1
// itself, with sixel only when it can show it.
//
// A kitty image lands where the cursor of the terminal outside stands when
// tmux hands the passthrough on, which is where tmux last drew, not where
// the program put its pane's cursor. So inside tmux every image string goes
// with a cursor move of its own in the same passthrough, to the pane's cell
// in the outer terminal; the pane's place there is asked of the tmux server
// itself (tmux_pane.hpp), and what it answers is read here, strictly. Where
// the place is not known for sure, the graph is drawn in symbols, which
// tmux keeps inside the pane.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Multiplexer { None, Tmux, Screen };

// From the values of TMUX and TERM (nullptr when not set).
Multiplexer MultiplexerFrom(const char* tmux, const char* term);

// The bytes with every APC string in them wrapped for the multiplexer
// (unchanged outside tmux; the rest of the bytes as they are).
std::string WrapApcStrings(std::string_view bytes, Multiplexer multiplexer);

// The bytes for the terminal outside the multiplexer: inside tmux wrapped
// whole in its passthrough, elsewhere as they are.
std::string ForOuterTerminal(std::string_view bytes, Multiplexer multiplexer);

// Where a tmux pane stands in the terminal outside tmux: how many of that
// terminal's columns lie left of the pane, and how many rows above it (the
// status lines on top counted).
struct PanePlace {
  int columns_before = 0;
  int rows_before = 0;
  bool operator==(const PanePlace&) const = default;
};

// Whom to ask where the pane is: the tmux server's socket and process (from
// TMUX, "socket,pid,session") and the pane (TMUX_PANE, "%N"); none unless
// both are well formed (an absolute socket path without control bytes).
struct TmuxPaneQuery {
  std::string socket;
  long server_pid = 0;
  std::string pane;
};
std::optional<TmuxPaneQuery> TmuxPaneQueryFrom(const char* tmux, const char* tmux_pane);

// The arguments, after the program's name, of the tmux command that
// answers: -S socket display-message -p -t pane FORMAT, its answer one
// line of the pane's and the window's place and size, the client's size and
// terminal, the status lines, and whether the pane is shown.
std::vector<std::string> TmuxPaneArguments(const TmuxPaneQuery& query);

// The pane's place from tmux's answer, for a pane of columns x rows cells
// (its size as the program knows it). None unless the answer is exactly one
// line of the fields asked and tells a place for sure: the pane's size is
// the program's (no resize came in between), its window is the current one
// of its session and shown by its one client, whose terminal is no
// multiplexer (tmux inside tmux), and the window fills that terminal but
// for the status lines (no part of a larger window panned into view); a
// zoomed window shows only its active pane.
std::optional<PanePlace> PanePlaceFromAnswer(std::string_view answer, int columns, int rows);

// The bytes with every APC string in them wrapped in tmux's passthrough,
// each preceded there by a cursor move of the terminal outside to the cell
// where the bytes last put the pane's cursor (CSI r ; c H, as the kitty
// encoder moves to its block), in the pane at `place`; an APC string before
// any cursor move goes as WrapApcStrings sends it.
std::string WrapApcStringsInPane(std::string_view bytes, const PanePlace& place);

}  // namespace platform
