#include "dialogue/console.hpp"

#include "platform/io.hpp"

using platform::ConsoleIo;
using platform::ConsoleScreen;
using platform::KeyKind;

void ClearScreen() { platform::ClearCells(ConsoleScreen()); }
void GoTo(int column, int row) { platform::MoveCursor(ConsoleScreen(), column, row); }
void DeleteLine() { platform::RemoveRow(ConsoleScreen()); }
int CursorRow() { return ConsoleScreen().row; }
void SetTextColour(int colour) { platform::SelectColour(ConsoleScreen(), colour); }
void Write(std::string_view text) { platform::PutText(ConsoleScreen(), text); }
void NewLine() { platform::LineFeed(ConsoleScreen()); }

namespace {

// Take back the last echoed character of the line.
void EraseOne(std::string& line) {
  auto& screen = ConsoleScreen();
  line.pop_back();
  platform::CursorBack(screen);
  const int column = screen.column;
  const int row = screen.row;
  screen.At(column, row) = platform::Cell{' ', screen.attr};
}

}  // namespace

std::string ReadLine() {
  std::string line;
  for (;;) {
    const platform::Key key = ConsoleIo().WaitKey(ConsoleScreen());
    switch (key.kind) {
      case KeyKind::Character:
        if (line.size() < MaxLineLength) {
          line.push_back(static_cast<char>(key.ch));
          Write(std::string_view(&line.back(), 1));
        }
        break;
      case KeyKind::Backspace:
        if (!line.empty()) EraseOne(line);
        break;
      case KeyKind::Escape:
        while (!line.empty()) EraseOne(line);
        break;
      case KeyKind::Enter:
        NewLine();
        return line;
      case KeyKind::Break:
        Write("^C");
        NewLine();
        throw platform::ProgramExit{255};
      case KeyKind::EndOfInput:
        throw platform::ProgramExit{255};
    }
  }
}

char ReadAnswer() {
  const std::string line = ReadLine();
  return line.empty() ? '\r' : line.front();
}

void WaitForEnter() { static_cast<void>(ReadLine()); }

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
