#include "dialogue/console.hpp"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/io.hpp"
#include "platform/run_state.hpp"

using platform::KeyKind;

namespace {
platform::Screen& TextScreen() { return platform::Run().screen; }
}  // namespace

void ClearScreen() { platform::ClearCells(TextScreen()); }
void GoTo(int column, int row) { platform::MoveCursor(TextScreen(), column, row); }
void DeleteLine() { platform::RemoveRow(TextScreen()); }
int CursorRow() { return TextScreen().row; }
void SetTextColour(int colour) { platform::SelectColour(TextScreen(), colour); }
void Write(std::string_view text) { platform::PutText(TextScreen(), text); }
void NewLine() { platform::LineFeed(TextScreen()); }
void ShowScreen() {
  const platform::RunState& run = platform::Run();
  platform::RunIo().Show(run.screen, platform::ShownPicture(run));
}

int RowAfterWriting(std::span<const std::string> lines) {
  platform::Screen probe = TextScreen();
  for (const std::string& line : lines) {
    platform::PutText(probe, line);
    platform::LineFeed(probe);
  }
  return probe.row;
}

namespace {

// Take back the last echoed character of the line. The cursor ends where
// typing the shorter line would have left it: on column 80 with the wrap
// pending when the rest of the line, or the prompt before an empty one,
// ends there.
void EraseOne(std::string& line, bool prompt_ends_in_column_80) {
  line.pop_back();
  platform::EraseBack(TextScreen(), !line.empty() || prompt_ends_in_column_80);
}

// The lines still to be answered in place of the keyboard.
std::deque<TypedLine>& TypedLines() {
  static std::deque<TypedLine> lines;
  return lines;
}

std::optional<Exact>& LastLineExact() {
  static std::optional<Exact> exact;
  return exact;
}

}  // namespace

void QueueTypedLines(std::vector<TypedLine> lines) {
  TypedLines().assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  LastLineExact().reset();
}

const std::optional<Exact>& ExactOfLastLine() { return LastLineExact(); }

std::string ReadLine() {
  LastLineExact().reset();
  if (!TypedLines().empty()) {
    std::string typed = std::move(TypedLines().front().text);
    LastLineExact() = std::move(TypedLines().front().exact);
    TypedLines().pop_front();
    if (typed.size() > MaxLineLength) typed.resize(MaxLineLength);
    Write(typed);
    NewLine();
    // Shown as it stands, as a typed answer would be at the next key.
    ShowScreen();
    return typed;
  }
  std::string line;
  const bool prompt_ends_in_column_80 = TextScreen().wrap_pending;
  for (;;) {
    const platform::RunState& run = platform::Run();
    const platform::Key key = platform::RunIo().WaitKey(run.screen, platform::ShownPicture(run));
    switch (key.kind) {
      case KeyKind::Character:
        if (line.size() < MaxLineLength) {
          line.push_back(static_cast<char>(key.ch));
          Write(std::string_view(&line.back(), 1));
        }
        break;
      case KeyKind::Backspace:
        if (!line.empty()) EraseOne(line, prompt_ends_in_column_80);
        break;
      case KeyKind::Escape:
        while (!line.empty()) EraseOne(line, prompt_ends_in_column_80);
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

namespace {

// Wipes a prompt further right on its row, and its old answer: from columns
// 34, 59 and 65 it runs on past column 80 into the next row.
const std::string ClearField(49, ' ');

}  // namespace

void AskInPlace(int column, int row, std::string_view prompt, const std::function<bool(const std::string&)>& accept) {
  int spilled_rows = 0;
  for (;;) {
    if (spilled_rows > 0) {
      GoTo(1, row + 1);
      for (int r = 0; r < spilled_rows; ++r) DeleteLine();
    }
    if (column == 1) {
      GoTo(1, row);
      DeleteLine();
    } else {
      GoTo(column, row);
      Write(ClearField);
      GoTo(column, row);
    }
    Write(prompt);
    if (accept(ReadLine())) return;
    // ReadLine ends at column 1 of the row below the last one the answer
    // reached.
    spilled_rows = std::max(0, CursorRow() - row - 1);
  }
}
