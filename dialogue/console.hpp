// The text console of the dialogues: screen operations on the 80 x 25 screen
// (columns and rows counted from 1), line input, and the prompts that are
// asked again in place. All texts are code page 437 bytes; the number texts
// are in numbers/number_texts.hpp.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/exact.hpp"

// Screen operations.
void ClearScreen();
void GoTo(int column, int row);
void DeleteLine();
int CursorRow();
void SetTextColour(int colour);
void Write(std::string_view text);
void NewLine();
// Shows the screen now; it is otherwise shown only when a key is awaited.
// Called before long work, so that what the screen says meanwhile is seen.
void ShowScreen();

// The row the cursor would stand on after these lines were written from
// where it stands now, each followed by NewLine; nothing is written. A line
// that runs past column 80 counts with every row it takes; writing that
// would scroll the screen gives row 25.
int RowAfterWriting(std::span<const std::string> lines);

// Line input. ReadLine echoes keys until Enter (at most 126 characters;
// Backspace erases one, Esc all) and moves to the next row. Ctrl-Break
// writes "^C", ends the line and ends the program with exit code 255; end of
// input ends it at once with 255.
inline constexpr std::size_t MaxLineLength = 126;
std::string ReadLine();
char ReadAnswer();  // first character of the line, '\r' for an empty line
void WaitForEnter();

// A line to be answered in place of the keyboard, and, for a number that a
// computation typed, the exact value of which text is only the rounding.
struct TypedLine {
  std::string text;
  std::optional<Exact> exact;
  // A line of text alone, as typed.
  TypedLine(std::string line, std::optional<Exact> value = std::nullopt)
      : text(std::move(line)), exact(std::move(value)) {}
  TypedLine(const char* line) : text(line) {}
  bool operator==(const TypedLine&) const = default;
};

// Lines that the next ReadLines answer in place of the keyboard, one each,
// in order, echoed as if typed (cut to MaxLineLength as typing would); the
// keyboard is read again once they are used up. Replaces any lines still
// queued.
void QueueTypedLines(std::vector<TypedLine> lines);

// The exact value that came with the line ReadLine returned last, if it
// came from the queue with one; none for a line of the keyboard.
const std::optional<Exact>& ExactOfLastLine();

// Asks a prompt at (column, row) until accept takes the typed line. Each time
// the place is wiped first, so that a rejected answer vanishes and the prompt
// stands again where it stood, without a message: a prompt in column 1 wipes
// its row with DeleteLine (the rows below move up); one further right writes
// 49 blanks from its column, which leaves the fields before it standing and,
// from a column past 32, runs on into the next row. The rows below the prompt's
// row that a rejected answer ran on to are removed as well; nothing has been
// asked there yet.
void AskInPlace(int column, int row, std::string_view prompt, const std::function<bool(const std::string&)>& accept);

// The upper-cased answer character: only a … z change.
char UpperCase(char c);
