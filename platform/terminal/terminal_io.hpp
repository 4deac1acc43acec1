// The Io for standard output that is a terminal: the screen model drawn
// cell by cell (text_screen.hpp), the graph as pixels or symbols (display.hpp),
// keys read raw when standard input is that terminal too, line by line
// otherwise (key_input.hpp).
#pragma once

#include <string>
#include <vector>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/encode/display.hpp"
#include "platform/encode/text_screen.hpp"
#include "platform/io.hpp"
#include "platform/raster/picture.hpp"
#include "platform/terminal/key_input.hpp"
#include "platform/terminal/multiplexer.hpp"
#include "platform/terminal/terminal_replies.hpp"

namespace platform {

// What the terminal can show is asked once, right after the first screen
// (the introduction) is drawn, and its replies are taken in while the
// program waits for keys anyway. A first graph that comes before they are
// all in waits a little for them (ReplyWaitMs, terminal_replies.hpp): not
// to be felt when the terminal has said nothing yet, up to half a second
// when it is answering.
// Replies that come later still count: the graph is then shown again the
// way they tell. After a resize the largest sixel picture is asked again.
class TerminalIo final : public Io {
 public:
  TerminalIo(bool raw, Multiplexer multiplexer);

  Key WaitKey(const Screen& screen, const Picture* picture) override;
  void Show(const Screen& screen, const Picture* picture) override;
  void Finish(const Screen& screen) override;
  std::vector<std::string> KeepGraph(const Picture& picture, const std::string& png, const std::string& csv,
                                     const std::string& samples) override;

 private:
  void QuerySize();
  void ForgetWhatIsShown();
  std::string ScreenBytes(const Screen& screen);
  void ShowScreen(const Screen& screen);
  void ShowGraph(const Picture& graph);
  std::string LeaveGraph();
  std::string LeaveBytes() const;
  void Ask();
  bool TakeReplies();
  void AwaitReplies();
  void SettleSizes();
  void AskAgainAfterResize();
  bool RepliesExpected();
  WindowGeometry Window() const;

  KeyInput input_;

  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  int x_pixels_ = 0;  // the window's pixel size from the kernel, 0 if unknown
  int y_pixels_ = 0;
  Frame frame_;

  const Multiplexer multiplexer_;
  enum class Detection { NotAsked, Asking, Done };
  Detection detection_ = Detection::NotAsked;
  std::chrono::steady_clock::time_point asked_at_;
  TerminalReplies replies_;
  GraphicsKind kind_ = GraphicsKind::Symbols;  // for the next graph drawn
  GraphicsKind shown_kind_ = GraphicsKind::Symbols;  // of the graph shown
  // The kind chosen when the graph shown was drawn: symbols may stand in
  // for a kitty image inside tmux (ShowGraph).
  GraphicsKind chosen_kind_ = GraphicsKind::Symbols;
  CellPixels cell_;  // from the replies
  ImageLimit image_limit_;
  bool graph_shown_ = false;
  std::uint64_t shown_generation_ = 0;  // of the picture shown
  WindowGeometry graph_window_;
};

}  // namespace platform
