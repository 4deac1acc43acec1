// The opening screen: every row, its colours, the banner, the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/console.hpp"
#include "dialogue/introduction.hpp"
#include "functions/entry.hpp"
#include "functions/function_store.hpp"
#include "platform/io.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using testing_support::FreshConsole;
using testing_support::RowAttributes;
using testing_support::RowString;

// These are PC text attributes: the low four bits are the foreground, the next three the
// background, and the top bit blinking. BlinkingWhite is therefore 128 + 15 = 143, White with the
// blink bit set.
constexpr int Normal = 7;
constexpr int White = 15;
constexpr int BlinkingWhite = 143;

// The screen as it stands while the prompt waits (code page 437: "\x85" is
// "à"), row by row.
const std::vector<std::string> ExpectedRows = {
    " RIVU \"T. Varsoni\",Pennafrio                           Indirizzo Elettrotecnico",
    "",
    " *******  PROGRAMMA PER IL TRACCIAMENTO DELLE FUNZIONI ANTITRASFORMATE  *******",
    "",
    " Le frazioni parziali che compongono la funzione in  S  da antitrasformare",
    " devono essere introdotte separatamente secondo i vari poli reali e i vari",
    " trinomi originanti le coppie di poli complessi coniugati :",
    "",
    "        Residuo",
    "-----------------------       per i poli reali",
    " (S - PoloReale)^Grado",
    "",
    "        B*S + C",
    "-----------------------       per i poli complessi coniugati",
    " (S^2 + M*S + N)^Grado",
    "",
    " Per ciascun polo reale sono da fornire i valori del  polo, del residuo e del",
    " grado derivante dalla molteplicit\x85 del polo.",
    " Per ciascuna coppia di poli complessi coniugati sono da fornire i valori dei",
    " coefficienti  M  ed  N  del trinomio, i valori  B  e  C  del residuo, il",
    " valore del grado derivante dalla molteplicit\x85 del trinomio.",
    " Si possono tracciare fino a due funzioni contemporaneamente.",
    "",
    " Premi il tasto di INVIO per continuare ...",
    "",
};

// The colour of every cell of a row: `colour` under the text, the colour of
// the cleared screen after it.
std::vector<int> Colours(std::size_t text_length, int colour) {
  // The row starts as a full width of Normal, so the blank cells after the text are compared too.
  // Nothing checks text_length against the row width; callers must pass at most ScreenColumns.
  std::vector<int> attrs(platform::ScreenColumns, Normal);
  for (std::size_t c = 0; c < text_length; ++c) attrs[c] = colour;
  return attrs;
}

// One empty line answers the prompt, so ShowIntroduction can return. The result is a copy of the
// screen recorded at that prompt and outlives a later FreshConsole. Without a recorded prompt,
// at(0) throws instead of reading past the end.
platform::Screen ScreenAtPrompt() {
  auto& io = FreshConsole();
  io.TypeLines({""});
  ShowIntroduction();
  EXPECT_EQ(io.prompts.size(), 1u);
  return io.prompts.at(0);
}

TEST(Introduction, EveryRowAsDrawn) {
  const platform::Screen screen = ScreenAtPrompt();
  // Screen rows count from 1 and the vector from 0, so ExpectedRows needs an entry for each of the
  // ScreenRows rows, blank ones included.
  for (int row = 1; row <= platform::ScreenRows; ++row)
    EXPECT_EQ(RowString(screen, row), ExpectedRows[static_cast<std::size_t>(row - 1)]) << "row " << row;
}

TEST(Introduction, ColoursOfEveryRow) {
  const platform::Screen screen = ScreenAtPrompt();
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    const std::string& text = ExpectedRows[static_cast<std::size_t>(row - 1)];
    int colour = Normal;
    // Row 2 falls in the white range but has no text, so Colours gives it Normal throughout.
    if (row <= 3) colour = White;
    if (row == 24) colour = BlinkingWhite;
    EXPECT_EQ(RowAttributes(screen, row), Colours(text.size(), colour)) << "row " << row;
  }
  // The prompt leaves the cursor after it, in the normal colour again.
  EXPECT_EQ(screen.column, 44);
  // The prompt text is 43 characters long and starts in column 1, which puts the cursor in column
  // 44 of the same row.
  EXPECT_EQ(screen.row, 24);
  EXPECT_EQ(screen.attr, Normal);
}

TEST(Introduction, BannerIsAssembledFromItsPiecesTo79Characters) {
  // The banner's pieces, with 27 blanks between them, fill columns 1 ... 79;
  // column 80 stays blank.
  const platform::Screen screen = ScreenAtPrompt();
  // RowText keeps the trailing blank that RowString drops: 28 characters, 27 blanks, 24 characters
  // and the final blank make 80.
  EXPECT_EQ(platform::RowText(screen, 1),
            " RIVU \"T. Varsoni\",Pennafrio" + std::string(27, ' ') + "Indirizzo Elettrotecnico ");
  EXPECT_EQ(screen.At(79, 1).ch, 'o');
  EXPECT_EQ(screen.At(80, 1).ch, ' ');
  EXPECT_EQ(RowString(screen, 3).size(), 79u);
  for (int row = 1; row <= platform::ScreenRows; ++row) EXPECT_LE(RowString(screen, row).size(), 79u) << row;
}

TEST(Introduction, AGraveIsByte133) {
  const platform::Screen screen = ScreenAtPrompt();
  // These are the two rows of ExpectedRows that contain "\x85".
  for (int row : {18, 21}) {
    const std::string text = RowString(screen, row);
    const auto at = text.find("molteplicit");
    ASSERT_NE(at, std::string::npos);
    // "molteplicit" has 11 letters, so at + 11 is the byte after it. The cast matters where char
    // is signed: 0x85 would otherwise compare as -123, not 133.
    EXPECT_EQ(static_cast<unsigned char>(text[at + 11]), 133u) << "row " << row;
  }
}

TEST(Introduction, TextTypedBeforeEnterIsDiscarded) {
  auto& io = FreshConsole();
  // The introduction takes the first line, leaving "1", "0", "0" for EnterFunctions. Four lines
  // for four prompts also show that neither call asked for more input than was scripted.
  io.TypeLines({"2", "1", "0", "0"});
  ShowIntroduction();
  EnterFunctions();
  // The "2" typed at the introduction is not taken as the number of functions.
  EXPECT_EQ(FunctionStore.NumFunctions, 1);
  EXPECT_EQ(io.prompts.size(), 4u);
  EXPECT_FALSE(io.exhausted);
}

TEST(Introduction, IdenticalEveryTime) {
  const platform::Screen first = ScreenAtPrompt();
  auto& io = FreshConsole();
  // Both calls share one console, so the second starts from whatever the first and its typed "x"
  // left behind. Comparing all cells and the cursor with a run on a fresh console would reveal any
  // leftover.
  io.TypeLines({"x", ""});
  ShowIntroduction();
  ShowIntroduction();
  ASSERT_EQ(io.prompts.size(), 2u);
  for (const platform::Screen& screen : io.prompts) {
    EXPECT_EQ(screen.cells, first.cells);
    EXPECT_EQ(screen.column, first.column);
    EXPECT_EQ(screen.row, first.row);
  }
}

}  // namespace
