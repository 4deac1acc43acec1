// The console services on the screen model: line input with its echo and
// editing, the answers built on it, and the screen operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/console.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "platform/terminal/keys.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Key;
using platform::KeyKind;
using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;
using testing_support::ScriptedIo;

const Key Backspace{KeyKind::Backspace, 0};
const Key Escape{KeyKind::Escape, 0};
const Key Enter{KeyKind::Enter, 0};
const Key Break{KeyKind::Break, 0};

// Types text key by key: '\b' is Backspace, '\x1b' Esc and '\r' Enter, every
// other byte the character key.
void TypeText(ScriptedIo& io, const std::string& text) {
  for (const char c : text) {
    if (c == '\b') {
      io.TypeKey(Backspace);
    } else if (c == '\x1b') {
      io.TypeKey(Escape);
    } else if (c == '\r') {
      io.TypeKey(Enter);
    } else {
      io.TypeKey(Key{KeyKind::Character, static_cast<std::uint8_t>(c)});
    }
  }
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The exit code that ReadLine ended the program with, or -1.
int ExitCodeOfReadLine() {
  try {
    static_cast<void>(ReadLine());
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

TEST(ReadLine, EchoesInTheCurrentColour) {
  auto& io = FreshConsole();
  SetTextColour(15);
  io.TypeLine("ab");
  ReadLine();
  const auto attrs = RowAttributes(platform::Run().screen, 1);
  EXPECT_EQ(attrs[0], 15);
  EXPECT_EQ(attrs[1], 15);
  EXPECT_EQ(attrs[2], 7);
}

// Line editing. Each case writes its texts (the prompt last), types its
// keys and reads the line; then the result, the whole screen and the cursor
// are what a person would see. In `keys`, '\b' is Backspace, '\x1b' Esc and
// '\r' Enter; every other byte is a character key.
TEST(ReadLine, EchoesAndEditsTheLine) {
  struct Placed {
    int column, row;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Placed> writes;
    std::string keys;
    std::string line;
    std::vector<std::pair<int, std::string>> rows;  // the rows that are not blank
    int column, row;                                // the cursor after Enter
  };
  const Case cases[] = {
      {"the echo, then the next row",
       {{1, 4, "Quante funzioni ? : "}}, "2\r", "2",
       {{4, "Quante funzioni ? : 2"}}, 1, 5},
      // From column 30 the 126 characters fill row 5 from there and 75 cells
      // of row 6; keys after them neither echo nor count.
      {"126 characters at most",
       {{30, 5, ""}}, std::string(126, 'x') + "yyyy\r", std::string(126, 'x'),
       {{5, Blanks(29) + std::string(51, 'x')}, {6, std::string(75, 'x')}}, 1, 7},
      // After the ignored 127th key, one Backspace takes the 126th character.
      {"the 127th key is ignored, not counted",
       {{1, 1, ""}}, std::string(126, 'a') + "b\bc\r", std::string(125, 'a') + "c",
       {{1, std::string(80, 'a')}, {2, std::string(45, 'a') + "c"}}, 1, 3},
      {"Backspace erases one character",
       {{1, 1, "? "}}, "abc\bd\r", "abd",
       {{1, "? abd"}}, 1, 2},
      {"Backspace on an empty line leaves the prompt",
       {{1, 1, "? : "}}, "\b\b7\b\b8\r", "8",
       {{1, "? : 8"}}, 1, 2},
      // "? " at column 75 leaves the line columns 77 ... 80 of row 3; the echo
      // of "abcdef" wraps "ef" onto row 4, and three Backspaces take back
      // "f", "e" and the "d" in column 80 of row 3. Enter goes to the row
      // after the cursor's.
      {"Backspace goes back across a row boundary",
       {{75, 3, "? "}}, "abcdef\b\b\b\r", "abc",
       {{3, Blanks(74) + "? abc"}}, 1, 4},
      // "9" reaches column 80, then the screen scrolls once for the wrap;
      // five Backspaces take "CBA" and go back to row 24, from where Enter
      // goes on.
      {"Backspace after the echo scrolled from row 25",
       {{1, 24, "prima"}, {70, 25, "> "}}, "123456789ABC\b\b\b\b\bz\r", "1234567z",
       {{23, "prima"}, {24, Blanks(69) + "> 1234567z"}}, 1, 25},
      {"Esc clears the whole line",
       {{1, 10, "Risposta : "}}, "sbagliato\x1bok\r", "ok",
       {{10, "Risposta : ok"}}, 1, 11},
      // The second Esc, on an empty line, does nothing.
      {"Esc clears a wrapped echo back to the prompt",
       {{20, 2, "? "}}, std::string(100, 'q') + "\x1b\x1bz\r", "z",
       {{2, Blanks(19) + "? z"}}, 1, 3},
      // "? " in columns 71 and 72 leaves 8 cells of row 3: a line that fits
      // in them takes one row, however it was edited, and Enter moves to
      // row 4.
      {"an echo ending in column 80 takes one row",
       {{71, 3, "? "}}, "12345678\r", "12345678",
       {{3, Blanks(70) + "? 12345678"}}, 1, 4},
      {"Backspace in column 80",
       {{71, 3, "? "}}, "12345678\bz\r", "1234567z",
       {{3, Blanks(70) + "? 1234567z"}}, 1, 4},
      {"Backspace from column 1 back to a line ending in column 80",
       {{71, 3, "? "}}, "123456789\b\r", "12345678",
       {{3, Blanks(70) + "? 12345678"}}, 1, 4},
      {"two Backspaces from column 1",
       {{71, 3, "? "}}, "123456789\b\bz\r", "1234567z",
       {{3, Blanks(70) + "? 1234567z"}}, 1, 4},
      {"one more character wraps",
       {{71, 3, "? "}}, "1234567890\r", "1234567890",
       {{3, Blanks(70) + "? 12345678"}, {4, "90"}}, 1, 5},
      // "? " in columns 79 and 80: the echo starts on row 4; erased back to
      // nothing, the line leaves the cursor after the prompt again.
      {"Backspaces back to a prompt ending in column 80",
       {{79, 3, "? "}}, "ab\b\b\r", "",
       {{3, Blanks(78) + "?"}}, 1, 4},
      {"Esc back to a prompt ending in column 80",
       {{79, 3, "? "}}, "ab\x1b\r", "",
       {{3, Blanks(78) + "?"}}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& io = FreshConsole();
    for (const Placed& w : c.writes) {
      GoTo(w.column, w.row);
      Write(w.text);
    }
    TypeText(io, c.keys);
    EXPECT_EQ(ReadLine(), c.line);
    std::vector<std::string> rows;
    for (const auto& [row, text] : c.rows) {
      rows.resize(static_cast<std::size_t>(row));
      rows.back() = text;
    }
    std::string screen;
    for (std::size_t i = 0; i < rows.size(); ++i) screen += (i > 0 ? "\n" : "") + rows[i];
    EXPECT_EQ(testing_support::ScreenText(platform::Run().screen), screen);
    EXPECT_EQ(platform::Run().screen.column, c.column);
    EXPECT_EQ(platform::Run().screen.row, c.row);
    EXPECT_FALSE(io.exhausted) << "Enter ended the line";
  }
}

TEST(ReadLine, CtrlBreakWritesCaretCEndsTheLineAndExitsWith255) {
  auto& io = FreshConsole();
  GoTo(1, 6);
  Write("Polo : ");
  TypeText(io, "12");
  io.TypeKey(Break);
  TypeText(io, "never read");
  EXPECT_EQ(ExitCodeOfReadLine(), 255);
  EXPECT_EQ(RowString(platform::Run().screen, 6), "Polo : 12^C");
  EXPECT_EQ(platform::Run().screen.column, 1);
  EXPECT_EQ(platform::Run().screen.row, 7);
  EXPECT_FALSE(io.exhausted);
}

TEST(ReadLine, EndOfInputExitsWith255) {
  {
    auto& io = FreshConsole();
    EXPECT_EQ(ExitCodeOfReadLine(), 255);
    EXPECT_TRUE(io.exhausted);
  }
  {
    auto& io = FreshConsole();  // in the middle of a line
    TypeText(io, "12");
    EXPECT_EQ(ExitCodeOfReadLine(), 255);
    EXPECT_TRUE(io.exhausted);
  }
}

TEST(ReadLine, CodePage437BytesAreEchoedAndReturned) {
  auto& io = FreshConsole();
  io.TypeLine("c\x85 \xF8");  // "cà °"
  EXPECT_EQ(ReadLine(), "c\x85 \xF8");
  EXPECT_EQ(platform::Run().screen.At(2, 1).ch, 133);
  EXPECT_EQ(platform::Run().screen.At(4, 1).ch, 248);
}

// The keys of the bytes a terminal sends, as the key decoder makes them,
// piece by piece with a pause after each (so that an Esc alone at the end
// of a piece is the Esc key).
void TypeBytes(ScriptedIo& io, const std::vector<std::string>& pieces) {
  platform::KeyDecoder decoder;
  for (const auto& piece : pieces) {
    decoder.Feed(piece);
    if (decoder.EscapePending()) decoder.ExpireEscape();
    while (const auto key = decoder.NextKey()) io.TypeKey(*key);
  }
}

TEST(ReadLine, FromTerminalBytes) {
  struct Case {
    std::vector<std::string> pieces;
    std::string line;
  };
  const std::vector<Case> cases = {
      // arrows, editing and function keys do nothing
      {{"ab\x1b[D\x1b[3~\x1b[1;5C\x1bOPc\x1b[15~\r"}, "abc"},
      {{"1\x1b[H", "\x1b[F\x1b[2~2\x1b[[A\r"}, "12"},
      // "à" typed as UTF-8 is byte 133, also split between reads; a
      // character that code page 437 lacks gives nothing
      {{"citt\xC3", "\xA0\xE2\x82\xAC\r"}, "citt\x85"},
      // DEL and ^H erase one, a lone Esc clears, CR LF is one Enter
      {{"xy\x7f\x08z", "\x1b", "ok\r\n"}, "ok"},
  };
  for (const auto& c : cases) {
    auto& io = FreshConsole();
    Write("? ");
    TypeBytes(io, c.pieces);
    EXPECT_EQ(ReadLine(), c.line);
    EXPECT_EQ(RowString(platform::Run().screen, 1), "? " + c.line);
    EXPECT_EQ(platform::Run().screen.row, 2);
    EXPECT_EQ(ExitCodeOfReadLine(), 255);  // no key left over: one Enter only
  }
}

TEST(ReadAnswer, GivesTheFirstCharacterOrCarriageReturn) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"s", 's'}, {"S", 'S'}, {"Si grazie", 'S'}, {"no", 'n'}, {" s", ' '}, {"", '\r'}, {"\x85", '\x85'},
  };
  for (const auto& [line, answer] : cases) {
    auto& io = FreshConsole();
    io.TypeLine(line);
    EXPECT_EQ(ReadAnswer(), answer) << '"' << line << '"';
    EXPECT_EQ(platform::Run().screen.row, 2);
  }
}

TEST(ReadAnswer, AnEmptyLineAfterEditing) {
  auto& io = FreshConsole();
  TypeText(io, "S");
  io.TypeKey(Backspace);
  io.TypeKey(Enter);
  EXPECT_EQ(ReadAnswer(), '\r');
}

TEST(WaitForEnter, ReadsOneWholeLine) {
  auto& io = FreshConsole();
  io.TypeLines({"qualunque cosa", "dopo"});
  WaitForEnter();
  EXPECT_EQ(RowString(platform::Run().screen, 1), "qualunque cosa");
  EXPECT_EQ(ReadLine(), "dopo");
  EXPECT_EQ(io.prompts.size(), 2u);
}

TEST(UpperCase, ChangesOnlyTheLetters) {
  EXPECT_EQ(UpperCase('s'), 'S');
  EXPECT_EQ(UpperCase('a'), 'A');
  EXPECT_EQ(UpperCase('z'), 'Z');
  for (char c : {'S', 'N', '1', ' ', '\r', '{', '`', '\x85'}) EXPECT_EQ(UpperCase(c), c);
}

TEST(ConsoleOperations, ClearScreenBlanksInTheCurrentColour) {
  FreshConsole();
  GoTo(40, 12);
  Write("testo");
  SetTextColour(143);
  ClearScreen();
  const auto& screen = platform::Run().screen;
  for (int r = 1; r <= platform::ScreenRows; ++r) {
    EXPECT_EQ(RowString(screen, r), "");
    for (int attr : RowAttributes(screen, r)) ASSERT_EQ(attr, 0x8F) << "row " << r;
  }
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(screen.row, 1);
}

TEST(ConsoleOperations, DeleteLineAtRow25BringsInABlankRow) {
  FreshConsole();
  for (int r = 1; r <= 25; ++r) {
    GoTo(1, r);
    Write("riga " + std::to_string(r));
  }
  GoTo(10, 25);
  DeleteLine();
  const auto& screen = platform::Run().screen;
  EXPECT_EQ(RowString(screen, 24), "riga 24");
  EXPECT_EQ(RowString(screen, 25), "");
  EXPECT_EQ(screen.column, 10);
  EXPECT_EQ(CursorRow(), 25);
  GoTo(3, 1);
  DeleteLine();
  EXPECT_EQ(RowString(screen, 1), "riga 2");
  EXPECT_EQ(RowString(screen, 23), "riga 24");
  EXPECT_EQ(RowString(screen, 24), "");
  EXPECT_EQ(CursorRow(), 1);
}

TEST(ConsoleOperations, GoToOffTheScreenIsIgnored) {
  FreshConsole();
  GoTo(80, 25);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(platform::Run().screen.column, 80);
  GoTo(12, 7);
  for (auto [c, r] : {std::pair{0, 7}, {81, 7}, {12, 0}, {12, 26}, {-5, 30}, {1000, 1000}}) {
    GoTo(c, r);
    EXPECT_EQ(platform::Run().screen.column, 12);
    EXPECT_EQ(CursorRow(), 7);
  }
  Write("x");
  EXPECT_EQ(RowString(platform::Run().screen, 7), Blanks(11) + "x");
}

TEST(ConsoleOperations, NewLineAtRow25Scrolls) {
  FreshConsole();
  Write("in cima");
  GoTo(1, 2);
  Write("seconda");
  GoTo(5, 25);
  Write("fondo");
  NewLine();
  const auto& screen = platform::Run().screen;
  EXPECT_EQ(RowString(screen, 1), "seconda");
  EXPECT_EQ(RowString(screen, 24), "    fondo");
  EXPECT_EQ(RowString(screen, 25), "");
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(screen.column, 1);
}

TEST(ConsoleOperations, WriteWrapsAndScrolls) {
  FreshConsole();
  GoTo(76, 25);
  Write("1234567");
  const auto& screen = platform::Run().screen;
  EXPECT_EQ(RowString(screen, 24), Blanks(75) + "12345");
  EXPECT_EQ(RowString(screen, 25), "67");
  EXPECT_EQ(screen.column, 3);
  EXPECT_EQ(CursorRow(), 25);
}

TEST(ConsoleOperations, SetTextColourKeepsTheBackground) {
  FreshConsole();
  const std::vector<std::pair<int, int>> cases = {{7, 0x07}, {15, 0x0F}, {143, 0x8F}, {16, 0x80}, {31, 0x8F}};
  for (const auto& [colour, attr] : cases) {
    SetTextColour(colour);
    EXPECT_EQ(platform::Run().screen.attr, attr) << colour;
  }
  SetTextColour(7);
  Write("a");
  EXPECT_EQ(platform::Run().screen.At(1, 1).attr, 7);
}

TEST(RowAfterWriting, CountsTheRowsTheLinesTakeAndWritesNothing) {
  struct Case {
    int column, row;
    std::vector<std::string> lines;
    int after;
  };
  const std::vector<Case> cases = {
      {1, 3, {}, 3},
      {1, 3, {"abc"}, 4},
      {1, 3, {"abc", "", "de"}, 6},
      {1, 3, {std::string(79, 'x')}, 4},
      {1, 3, {std::string(80, 'x')}, 4},  // a line that fits in the 80 columns takes one row
      {1, 3, {std::string(81, 'x')}, 5},
      {30, 3, {std::string(51, 'x')}, 4},
      {30, 3, {std::string(52, 'x')}, 5},
      {1, 20, {"a", "b", "c", "d", "e", "f"}, 25},  // it would scroll: row 25
  };
  for (const Case& c : cases) {
    FreshConsole();
    GoTo(c.column, c.row);
    const platform::Screen before = platform::Run().screen;
    EXPECT_EQ(RowAfterWriting(c.lines), c.after) << c.column << "," << c.row << " " << c.lines.size();
    EXPECT_EQ(platform::Run().screen.cells, before.cells);
    EXPECT_EQ(platform::Run().screen.column, c.column);
    EXPECT_EQ(platform::Run().screen.row, c.row);
  }
}

TEST(AskInPlace, ARejectedAnswerVanishesAndThePromptStandsWhereItStood) {
  // A field further right wipes 49 blanks from its column and keeps what
  // stands before it; a field in column 1 removes its row. A long rejected
  // answer runs on into the rows below, and goes with them (the rows below
  // the prompt hold nothing yet).
  struct Case {
    int column;
    const char* answer;
  };
  const Case cases[] = {{1, "no"}, {1, "x"}, {34, "no"}, {65, "no"}, {34, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", answer " << c.answer);
    auto& io = FreshConsole();
    GoTo(1, 5);
    Write("prima");
    io.TypeLines({c.answer, std::string(126, '9'), "si"});
    std::vector<std::string> answers;
    AskInPlace(c.column, 5, "Domanda : ", [&](const std::string& answer) {
      answers.push_back(answer);
      return answer == "si";
    });
    EXPECT_EQ(answers, (std::vector<std::string>{c.answer, std::string(126, '9'), "si"}));
    ASSERT_EQ(io.prompts.size(), 3u);
    for (const platform::Screen& prompt : io.prompts) {
      EXPECT_EQ(testing_support::ScreenText(prompt), testing_support::ScreenText(io.prompts[0]));
      EXPECT_EQ(prompt.column, c.column + 10);
      EXPECT_EQ(prompt.row, 5);
    }
    const std::string before = "\n\n\n\n" + (c.column == 1 ? "" : "prima" + Blanks(c.column - 6));
    EXPECT_EQ(testing_support::ScreenText(io.prompts[0]), before + "Domanda :");
    EXPECT_EQ(testing_support::ScreenText(platform::Run().screen), before + "Domanda : si");
    EXPECT_EQ(CursorRow(), 6);
  }
}

}  // namespace
