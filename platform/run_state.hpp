// The one record of the platform's state for the run, as a text editor
// keeps its editor state in one place: the text screen the dialogues write
// to, the Io that shows it and reads the keyboard, and the graphics state
// between GfxOpen and GfxClose. The console services (dialogue/console.hpp)
// and the graphics services (plot/gfx.hpp) keep the signatures the program
// calls them by and all reach this record; nothing else of the platform
// holds state across calls, except the terminal itself (terminal.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io.hpp"
#include "platform/raster/fonts.hpp"
#include "platform/raster/picture.hpp"
#include "platform/text/screen.hpp"

namespace platform {

// The colour and styles the next drawing call uses, as graphics mode
// starts: colour 15, solid lines 1 pixel thick, solid fill in colour 15,
// text in font 2 (the stroked font), left to right, size 0; lines of no
// particular kind.
struct DrawingStyles {
  std::uint8_t colour = 15;
  int thickness = 1;
  LineRole line_role = LineRole::Plain;
  TextRole text_role = TextRole::Plain;
  std::uint8_t fill_colour = 15;
  int text_font = 2;
  int text_direction = 0;
  int text_size = 0;
};

struct GraphicsState {
  bool open = false;
  // Why the last GfxOpen did not enter graphics mode (the display driver's
  // problem), for the message of the first drawing call that ends the run.
  std::string why_not_open;
  Picture picture;  // what is drawn, and shown while graphics mode lasts
  Font font;
  bool font_loaded = false;
  DrawingStyles styles;
};

// The graphs kept for later (--png FILE, --csv FILE; an empty name: not
// kept), named by main. Every graph shown is counted and its samples noted
// (plot/kept_graphs.hpp); the Io writes its files.
struct KeptGraphs {
  std::string png;
  std::string csv;
  int shown = 0;                      // the graphs shown in this run
  bool offer_samples = false;         // the page may ask for the samples
  std::string samples;                // the last one's samples, as CSV
                                      // (when offered or kept)
  std::vector<std::string> failures;  // why the writes that failed failed
};

struct RunState {
  Screen screen;
  Io* io = nullptr;
  GraphicsState graphics;
  KeptGraphs kept;
  // Lines for standard error at the end of the run, each once: what the
  // program did without (a font missing everywhere it was looked for).
  std::vector<std::string> notes;
};

// The record of the run.
RunState& Run();

// Puts the record back to how a run starts (a blank screen in colour 7, the
// cursor at (1, 1), text mode) with `io` as keyboard and display. Called
// once by main, and by every test that runs a dialogue.
void StartRun(Io& io);

// The picture graphics mode shows, or nullptr in text mode: what the
// console hands its Io at every wait.
const Picture* ShownPicture(const RunState& run);

// The Io of the run; a console used before StartRun is a program error.
Io& RunIo();

}  // namespace platform
