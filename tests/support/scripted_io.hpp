// A keyboard that types a script, and a display that remembers what it was
// shown: the screen at every prompt (each time a new line is about to be
// typed) and the framebuffer whenever a graph was on show.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/io.hpp"
#include "platform/raster/image.hpp"
#include "platform/raster/picture.hpp"

namespace testing_support {

class ScriptedIo final : public platform::Io {
 public:
  ScriptedIo() = default;

  // Each line is typed key by key (code page 437 bytes) and ended with Enter.
  void TypeLines(std::initializer_list<std::string> lines);
  void TypeLine(const std::string& line);
  void TypeKey(platform::Key key);

  platform::Key WaitKey(const platform::Screen& screen, const platform::Picture* picture) override;
  void Show(const platform::Screen& screen, const platform::Picture* picture) override {
    shown.push_back(screen);
    shown_with_picture.push_back(picture != nullptr);
  }
  void Finish(const platform::Screen& screen) override { final_screen = screen; }
  // Writes nothing: notes what it was asked to keep, and says why it failed
  // when `keep_failure` is set.
  std::vector<std::string> KeepGraph(const platform::Picture& picture, const std::string& png,
                                     const std::string& csv, const std::string& samples) override {
    kept.push_back({picture, png, csv, samples});
    return keep_failure.empty() ? std::vector<std::string>{} : std::vector<std::string>{keep_failure};
  }

  // The screen as it stood before the first key of every typed line, and
  // whether a picture was on show then.
  std::vector<platform::Screen> prompts;
  std::vector<bool> prompts_with_picture;
  // The 640 x 480 frame as it stood before the first key of every line typed
  // while a graph was shown.
  std::vector<platform::Image> graphs;
  // The whole picture at the same moments (its display list too).
  std::vector<platform::Picture> pictures;
  // The screen at every call to show it at once (and whether a picture
  // was on show then).
  std::vector<platform::Screen> shown;
  std::vector<bool> shown_with_picture;
  platform::Screen final_screen;
  // Every graph the console asked to keep.
  struct Kept {
    platform::Picture picture;
    std::string png, csv, samples;
  };
  std::vector<Kept> kept;
  std::string keep_failure;
  // True once the script ran out and the console was told end of input.
  bool exhausted = false;

 private:
  std::deque<platform::Key> keys_;
  bool at_line_start_ = true;
};

// The 25 rows of a screen, trailing blanks cut, joined with '\n'; trailing
// empty rows left out.
std::string ScreenText(const platform::Screen& screen);
// One row, trailing blanks cut.
std::string RowString(const platform::Screen& screen, int row);
// The attribute of every cell of a row, columns 1 … 80.
std::vector<int> RowAttributes(const platform::Screen& screen, int row);

// Installs a fresh ScriptedIo as the console, resets every global of the run
// and gives a cleared screen in colour 7 with the cursor at (1, 1).
ScriptedIo& FreshConsole();

// The picture graphics mode shows now, nullptr in text mode.
const platform::Picture* ShownPicture();
// Its 640 x 480 frame as drawn so far (all colour 0 in text mode).
platform::Image ShownFrame();
// Takes away everything drawn so far in graphics mode, as if it had just
// been entered.
void EraseShownPicture();

}  // namespace testing_support
