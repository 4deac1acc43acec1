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

#include "platform/io.hpp"

namespace platform {

// Prepares the terminal (or the transcript, when standard output is not a
// terminal) and installs the handlers that restore it. On failure writes why
// to standard error and returns nullptr.
Io* StartTerminal();
// Shows the last screen and restores the terminal.
void EndTerminal(const Screen& screen);

}  // namespace platform
