// The browser edition's console: the web page (web/page.js) shows the
// screen model or the graph, and sends the keys.
//
// The program runs in WebAssembly; each wait for a key hands the page what
// is to be shown and suspends the program (Asyncify) until the page has a
// key for it. The page draws the 80 x 25 cells as text and the framebuffer
// on a canvas; nothing in between knows about escape sequences.
#pragma once

#include "platform/io.hpp"
#include "platform/text/screen.hpp"

namespace platform {

// The Io of the page.
Io& StartBrowser();
// Shows the last screen and tells the page that the program has ended, with
// its exit code; `why`, when there is one, goes to the browser's console
// (where the terminal program writes it to standard error).
void EndBrowser(const Screen& screen, const ProgramExit& end);
// Tells the page that the program has ended before it showed anything (its
// command line was refused, or asked only for text): no screen is drawn.
void EndBrowserUnstarted(const ProgramExit& end);

}  // namespace platform
