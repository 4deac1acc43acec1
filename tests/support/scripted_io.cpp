/*
 * Plays a typed script to the console and records what was on screen whenever a new line was about
 * to begin. The typing methods queue keys, and WaitKey hands them out one by one, taking its
 * snapshots before the first key of a line. FreshConsole must come first, as it installs the
 * object that a test then scripts and inspects. The remaining functions turn screens into
 * comparable text and reach the picture of the current run.
 */
#include "tests/support/scripted_io.hpp"

#include <memory>

#include "app/main_loop.hpp"
#include "platform/raster/scaled_drawing.hpp"
#include "platform/run_state.hpp"

namespace testing_support {

using platform::Key;
using platform::KeyKind;

void ScriptedIo::TypeLines(std::initializer_list<std::string> lines) {
  for (const auto& line : lines) TypeLine(line);
}

void ScriptedIo::TypeLine(const std::string& line) {
  for (char c : line) keys_.push_back(Key{KeyKind::Character, static_cast<std::uint8_t>(c)});
  keys_.push_back(Key{KeyKind::Enter, 0});
}

void ScriptedIo::TypeKey(Key key) { keys_.push_back(key); }

Key ScriptedIo::WaitKey(const platform::Screen& screen, const platform::Picture* picture) {
  // Recorded before the queue is examined, so the prompt that meets an empty script is kept too.
  // `graphs` and `pictures` grow only with a picture, so their indexes match each other but not
  // those of `prompts`.
  if (at_line_start_) {
    prompts.push_back(screen);
    prompts_with_picture.push_back(picture != nullptr);
    if (picture != nullptr) {
      graphs.push_back(platform::DrawFrame(picture->list));
      pictures.push_back(*picture);
    }
  }
  if (keys_.empty()) {
    exhausted = true;
    // Each further call after the script ran out counts as a new prompt and is recorded again.
    at_line_start_ = true;
    return Key{KeyKind::EndOfInput, 0};
  }
  const Key key = keys_.front();
  keys_.pop_front();
  at_line_start_ = key.kind == KeyKind::Enter;
  return key;
}

std::string RowString(const platform::Screen& screen, int row) {
  std::string text = platform::RowText(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScreenText(const platform::Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= platform::ScreenRows; ++r) rows.push_back(RowString(screen, r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Empty rows between filled ones stay, so line n of the text is still screen row n.
    if (i > 0) text += '\n';
    text += rows[i];
  }
  return text;
}

std::vector<int> RowAttributes(const platform::Screen& screen, int row) {
  std::vector<int> attrs;
  for (int c = 1; c <= platform::ScreenColumns; ++c) attrs.push_back(screen.At(c, row).attr);
  return attrs;
}

ScriptedIo& FreshConsole() {
  static std::unique_ptr<ScriptedIo> io;
  // This destroys the console of the previous call, so references from it must not be used
  // afterwards.
  io = std::make_unique<ScriptedIo>();
  platform::StartRun(*io);
  ResetGlobals();
  return *io;
}

const platform::Picture* ShownPicture() { return platform::ShownPicture(platform::Run()); }

platform::Image ShownFrame() {
  const platform::Picture* picture = ShownPicture();
  return picture != nullptr ? platform::DrawFrame(picture->list) : platform::FrameImage();
}

void EraseShownPicture() {
  platform::DisplayList& list = platform::Run().graphics.picture.list;
  list.commands.clear();
  list.has_plot_area = false;
}

}  // namespace testing_support
