// The Io for standard output that is a terminal: the screen model drawn
// cell by cell (render.hpp), the graph as pixels or symbols (display.hpp),
// keys read raw when standard input is that terminal too, line by line
// otherwise (key_input.hpp).
#pragma once

#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/io.hpp"
#include "platform/key_input.hpp"
#include "platform/picture.hpp"
#include "platform/render.hpp"
#include "platform/terminal_replies.hpp"

namespace platform {

class TerminalIo final : public Io {
 public:
  explicit TerminalIo(bool raw);

  Key WaitKey(const Screen& screen, const Picture* picture) override;
  void Finish(const Screen& screen) override;

 private:
  void QuerySize();
  void ForgetWhatIsShown();
  void Show(const Screen& screen, const Picture* picture);
  std::string ScreenBytes(const Screen& screen);
  void ShowScreen(const Screen& screen);
  void ShowGraph(const Picture& graph);
  std::string LeaveGraph();
  void Detect();

  KeyInput input_;

  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  int x_pixels_ = 0;  // the window's pixel size from the kernel, 0 if unknown
  int y_pixels_ = 0;
  Frame frame_;

  bool detected_ = false;
  GraphicsKind kind_ = GraphicsKind::Symbols;
  CellPixels cell_;
  bool graph_shown_ = false;
  std::unique_ptr<Picture> shown_graph_;
  WindowGeometry graph_window_;
};

}  // namespace platform
