// The user's terminal: starting and ending the run's display and keyboard,
// and putting the terminal back as it was on every way out.
//
// Two Ios, chosen from what standard output is:
//   a terminal       TerminalIo (terminal_io.hpp): the screen drawn cell by
//                    cell, the graph as pixels or symbols; keys read raw when
//                    standard input is the terminal too, else line by line
//   anything else    TranscriptIo (transcript_io.hpp): no escape sequence at
//                    all; before each new input line the screen (or the
//                    graph) as plain text after a line holding a form feed;
//                    input read line by line
// Signals: signals.hpp; the bytes written and the leave bytes:
// terminal_output.hpp; raw mode: terminal_modes.hpp. Keys: key_input.hpp,
// keys.hpp.
//
// Every escape sequence the program writes (CSI is ESC [, ST is ESC \):
//
//   Text screen (text_screen.cpp)
//     CSI ? 25 l            hide the cursor while drawing
//     CSI ? 25 h            show it again (also on every way out)
//     CSI 0 m               colours back to normal (before each colour
//                           change, after drawing, on every way out)
//     CSI 0 ; [5 ;] f ; b m a cell's colour: 5 blink, f 30-37 / 90-97
//                           foreground, b 40-47 background (black written
//                           out, so the panel looks the same on light and
//                           dark themes)
//     CSI r ; c H           cursor to row r, column c (1-based, window)
//     CSI 2 J               clear the window (before a full redraw)
//     CR LF                 on the way out: to the row below the last row
//                           that holds anything (the only control bytes
//                           besides ESC; cells are UTF-8 text)
//     ST                    on the way out by a signal that cut a write
//                           short: ends the sequence or image it left
//                           open, before the leave bytes
//                           (terminal_output.cpp)
//
//   Finding out what the terminal can show (terminal_replies.cpp), once,
//   right after the first screen (the introduction) is drawn, and only when
//   the keys come raw; the replies are read with the keys, so that no graph
//   waits for them
//     ESC _ G i=31,s=1,v=1,a=q,t=d,f=24 ; AAAA ST
//                           kitty graphics query: a 1 x 1 image, not kept
//                           (inside tmux in its passthrough, see below;
//                           inside screen not at all)
//     CSI ? 1 ; 1 ; 0 S     XTSMGRAPHICS: number of sixel colour registers
//     CSI ? 2 ; 1 ; 0 S     XTSMGRAPHICS: largest sixel picture (the reply
//                           CSI ? 2 ; 0 ; W ; H S caps the sixel picture
//                           where it is smaller than the window)
//     CSI 14 t              the text area's size in pixels
//     CSI 16 t              one cell's size in pixels
//     OSC 4 ; 0 ; ? ST      the terminal's colour 0 (the picture's black)
//     OSC 11 ; ? ST         its default background (the picture's black
//                           when it is dark: the window round the picture
//                           is then cleared to it)
//     CSI c                 DA1, answered by every terminal: its reply
//                           comes last (a parameter 4: sixel)
//   After every resize, when the terminal told its largest sixel picture,
//   CSI ? 2 ; 1 ; 0 S again (terminal_io.cpp).
//
//   Inside tmux (multiplexer.hpp), every APC string (the kitty query, the
//   images, their deletion) goes in tmux's passthrough:
//     ESC P tmux ; <the string, every ESC doubled> ST
//   and so do the two colour queries, followed there by a DA1 of their own,
//   which the terminal outside answers after them (tmux answers the bare
//   DA1 itself, at once). Each chunk of an image goes with the outer
//   terminal's cursor put first on the image's top left cell there, the
//   pane's place added (asked of tmux, tmux_pane.hpp):
//     ESC P tmux ; ESC ESC [ r ; c H <the chunk, every ESC doubled> ST
//
//   Showing the graph (terminal_io.cpp)
//     CSI ? 25 l CSI 0 m    hide the cursor, normal colours
//     CSI 0 ; 40 m CSI H CSI 2 J CSI 0 m
//                           clear the window to black around the picture
//                           (CSI 0 m CSI H CSI 2 J: to the terminal's own
//                           background, when that is its black)
//     ... the encoder's bytes ...
//     on the way out from the graph: the leave bytes of its kind, then
//     CSI 0 m CSI ? 25 h CSI r ; 1 H CR LF (r: the window's last row)
//
//   The encoders (display_*.cpp) all start with ESC 7 (save the cursor) and
//   end with ESC 8 (cursor back where it was); kitty and sixel then move
//   the cursor to the top left corner with CSI H.
//     kitty   ESC _ G a=T,f=100,c=C,r=R,C=1,m=1,q=2 ; <base64> ST
//                           a PNG shown over C x R cells (drawn at exactly
//                           their size in pixels when the cell size is
//                           known); the cursor does not move (C=1), no reply
//                           (q=2), more chunks to come (m=1)
//             ESC _ G m=1,q=2 ; <base64> ST   a further chunk
//             ESC _ G m=0,q=2 ; <base64> ST   the last chunk
//             ESC _ G a=d,d=A,q=2 ST          delete every image placed
//                           (its leave bytes: before the screen comes back)
//     sixel   ESC P 0 ; 1 ; 0 q  sixel data (P2 = 1: zero bits leave the
//                           pixel alone); inside it " 1;1;W;H (W x H square
//                           pixels), # c;2;R;G;B (a colour register in
//                           percent), # c (paint with it), ? ... ~ (a column
//                           of six pixels), ! n x (x, n times), $ (back to
//                           the band's left edge), - (next band); ST ends it
//     symbols CSI r ; 1 H   column 1 of row r, at the start of each row
//             CSI f ; b m   16-colour foreground and background (30-37,
//                           90-97; 40-47, 100-107), only when they change
//             CSI 0 m       colours back to normal, at the end
//                           then braille symbols (U+2800 ...), blanks and
//                           the graph's texts as characters
//   Kitty and sixel pictures cover whole cells above the window's last row,
//   so that nothing scrolls and no cell shows the terminal's background
//   beside the picture; sixel scrolling (DECSDM) is left as it is.
#pragma once

#include "platform/io.hpp"
#include "platform/text/screen.hpp"

namespace platform {

// Prepares the terminal (or the transcript, when standard output is not a
// terminal) and installs the handlers that restore it. On failure writes why
// to standard error and returns nullptr.
Io* StartTerminal();
// Shows the last screen and restores the terminal.
void EndTerminal(const Screen& screen);

}  // namespace platform
