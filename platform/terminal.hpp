// The user's terminal: raw mode, keys, drawing the screen model (or the
// graph), and putting the terminal back as it was on every way out.
//
// Three ways of running, chosen from what standard input and standard
// output are:
//   both a terminal      raw mode; keys decoded as they come; the screen
//                        drawn cell by cell, the graph as pixels or symbols
//   output a terminal,   the screen drawn as above; input read line by line
//   input is not
//   output not a         no escape sequence at all: before each new input
//   terminal             line the screen (or the graph) as plain text after
//                        a line holding a form feed; input read line by line
#pragma once

#include <string_view>

#include "platform/display.hpp"
#include "platform/io.hpp"
#include "platform/keys.hpp"

namespace platform {

// Prepares the terminal (or the transcript, when standard output is not a
// terminal) and installs the handlers that restore it. On failure writes why
// to standard error and returns nullptr.
Io* StartTerminal();
// Shows the last screen and restores the terminal.
void EndTerminal(const Screen& screen);

// Finding out how to show the graph: the queries sent once, and what their
// replies tell.
std::string_view GraphicsQueries();

struct TerminalReplies {
  bool kitty = false;     // the kitty graphics query was answered OK
  bool sixel = false;     // DA1 lists 4
  bool complete = false;  // DA1 has come: every reply is in
  int cell_width = 0;     // CSI 16 t, in pixels; 0 when not said
  int cell_height = 0;
  int text_width = 0;  // CSI 14 t, the text area in pixels
  int text_height = 0;
};

void NoteReply(TerminalReplies& replies, const Sequence& reply);
// Kitty if its query got an OK, else sixel if DA1 has 4, else symbols.
GraphicsKind ChooseGraphics(const TerminalReplies& replies);

}  // namespace platform
