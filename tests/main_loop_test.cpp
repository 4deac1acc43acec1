// The cycle of the dialogue: what it clears at start and at every cycle, and
// the closing question with the answers that start a new cycle or end the run.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.hpp"
#include "functions/function_store.hpp"
#include "platform/io.hpp"
#include "platform/raster/framebuffer.hpp"
#include "platform/run_state.hpp"
#include "response/sampling.hpp"
#include "tests/support/resource_folder.hpp"
#include "tests/support/scripted_io.hpp"

namespace {

using platform::Key;
using platform::KeyKind;

// A keyboard that answers each prompt from the row the cursor stands on;
// an empty optional answer (nullptr) closes the input.
class PromptIo final : public platform::Io {
 public:
  using Answer = std::function<const char*(const std::string& row, const platform::Screen&)>;
  explicit PromptIo(Answer answer) : answer_(std::move(answer)) {}

  Key WaitKey(const platform::Screen& screen, const platform::Picture* picture) override {
    if (keys_.empty()) {
      if (++lines_ > 500) return Key{KeyKind::EndOfInput, 0};
      const bool graph = picture != nullptr;
      const char* line = graph ? "" : answer_(testing_support::RowString(screen, screen.row), screen);
      if (line == nullptr) return Key{KeyKind::EndOfInput, 0};
      for (const char* c = line; *c != '\0'; ++c) keys_.push_back(Key{KeyKind::Character, static_cast<std::uint8_t>(*c)});
      keys_.push_back(Key{KeyKind::Enter, 0});
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Finish(const platform::Screen&) override {}

 private:
  Answer answer_;
  std::deque<Key> keys_;
  int lines_ = 0;
};

bool Has(const std::string& row, const char* text) { return row.find(text) != std::string::npos; }

// What a run saw: per cycle, the second function's counts as the entry
// dialogue began, and the screen at every closing question.
struct Session {
  int intros = 0;
  std::vector<std::pair<int, int>> second_counts;
  std::vector<platform::Screen> closings;
  int exit_code = 0;  // 0 when RunMainLoop returned
};

// Runs the main loop: cycle i enters functions[i] functions (each one real
// pole, no complex pair), keeps the interval with the answer keep, and
// answers closing[i] to the closing question; once closing runs out, the
// input ends.
Session RunCycles(const std::vector<const char*>& functions, const std::vector<const char*>& closing,
                  const char* keep = "n") {
  testing_support::InResourceFolder folder;
  Session run;
  std::size_t cycle = 0;
  PromptIo io([&](const std::string& row, const platform::Screen& screen) -> const char* {
    if (Has(row, "Premi il tasto di INVIO")) {
      ++run.intros;
      return cycle < functions.size() ? "" : nullptr;
    }
    if (Has(row, "Premi il tasto")) return "";
    if (Has(row, "Quante funzioni")) {
      run.second_counts.emplace_back(FunctionStore.NumRealPoles[2], FunctionStore.NumTrinomials[2]);
      return functions[cycle];
    }
    if (Has(row, "Quanti poli reali")) return "1";
    if (Has(row, "Residuo :")) return "2";
    if (Has(row, "Molt")) return "1";
    if (Has(row, "polo reale")) return "-1";
    if (Has(row, "Quanti trinomi")) return "0";
    if (Has(row, "Istante finale")) return "1";
    if (Has(row, "Vuoi modificare")) return keep;
    if (Has(row, "Vuoi continuare")) {
      run.closings.push_back(screen);
      return cycle < closing.size() ? closing[cycle++] : nullptr;
    }
    ADD_FAILURE() << "unexpected prompt row: " << row;
    return nullptr;
  });
  platform::StartRun(io);
  try {
    RunMainLoop();
  } catch (const platform::ProgramExit& exit) {
    run.exit_code = exit.code;
  }
  return run;
}

TEST(MainLoopClosingQuestion, AnswersStartingWithSStartANewCycle) {
  for (const char* answer : {"S", "s", "si", "Si", "SI"}) {
    SCOPED_TRACE(answer);
    const Session run = RunCycles({"1"}, {answer});
    EXPECT_EQ(run.intros, 2);  // the second introduction, where the input ends
    EXPECT_EQ(run.exit_code, 255);
  }
}

TEST(MainLoopClosingQuestion, EveryOtherAnswerEndsTheRun) {
  // "\x85" is the code page 437 a with a grave accent: only a … z are
  // upper-cased, so no other byte can become an S.
  for (const char* answer : {"N", "n", "no", "", " S", "x", "1", "\x85"}) {
    SCOPED_TRACE(answer);
    const Session run = RunCycles({"1"}, {answer});
    EXPECT_EQ(run.intros, 1);
    EXPECT_EQ(run.exit_code, 0);  // RunMainLoop returned
  }
}

TEST(MainLoopClosingQuestion, AskedInColour7AtColumn1OfTheRowBelowTheLastQuestion) {
  // The interval question takes 48 columns of row 1: an answer of 32
  // characters ends in column 80 and still leaves row 2 for the closing
  // question; one more character runs on into row 2.
  const std::vector<std::pair<std::string, int>> cases = {
      {"n", 2}, {"n" + std::string(31, 'o'), 2}, {"n" + std::string(32, 'o'), 3}};
  for (const auto& [keep, row] : cases) {
    SCOPED_TRACE(keep);
    const Session run = RunCycles({"1"}, {"n"}, keep.c_str());
    ASSERT_EQ(run.closings.size(), 1u);
    const platform::Screen& screen = run.closings[0];
    ASSERT_EQ(screen.row, row);
    EXPECT_EQ(testing_support::RowString(screen, screen.row), "Vuoi continuare (S/N) ? :");
    EXPECT_EQ(screen.column, 27);  // after the 26 characters of the question, its blank included
    EXPECT_EQ(screen.attr, 7);
    for (int c = 1; c <= 26; ++c) EXPECT_EQ(screen.At(c, screen.row).attr, 7) << c;
    EXPECT_EQ(testing_support::RowString(screen, 1), "Vuoi modificare l'intervallo di tempo (S/N) ? : " + keep.substr(0, 32));
  }
}

TEST(MainLoopCycle, OneFunctionAfterTwoFindsTheSecondFunctionsCountsAtZero) {
  const Session run = RunCycles({"2", "1"}, {"s", "n"});
  ASSERT_EQ(run.second_counts.size(), 2u);
  EXPECT_EQ(run.second_counts[0], std::make_pair(0, 0));
  EXPECT_EQ(run.second_counts[1], std::make_pair(0, 0));
  EXPECT_EQ(FunctionStore.NumFunctions, 1);
  EXPECT_EQ(FunctionStore.NumRealPoles[2], 0);
  EXPECT_EQ(FunctionStore.NumTrinomials[2], 0);
  // Nothing else is cleared: the second function's term stays in the table.
  EXPECT_EQ(FunctionStore.Pole(1, 2), -1);
  EXPECT_EQ(FunctionStore.Residue(1, 2), 2);
}

TEST(MainLoopCycle, TheFirstCycleFindsEveryGlobalAtZero) {
  // Leftovers of an earlier run in the same process.
  for (int s = 1; s <= MaxFunctions; ++s) {
    FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = 3;
    FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = 2;
    for (int j = 1; j <= MaxTerms; ++j) {
      FunctionStore.Pole(j, s) = 1;
      FunctionStore.TrinMult(j, s) = 2;
      FunctionStore.Phase(j, s) = 3;
    }
  }
  FunctionStore.NumFunctions = 2;
  TimeGrid[7] = Response1[7] = Response2[500] = 1;
  // The input ends at the first introduction.
  const Session run = RunCycles({}, {});
  EXPECT_EQ(run.intros, 1);
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(FunctionStore.NumFunctions, 0);
  for (int s = 1; s <= MaxFunctions; ++s) {
    EXPECT_EQ(FunctionStore.NumRealPoles[static_cast<std::size_t>(s)], 0);
    EXPECT_EQ(FunctionStore.NumTrinomials[static_cast<std::size_t>(s)], 0);
    for (int j = 1; j <= MaxTerms; ++j) {
      EXPECT_EQ(FunctionStore.Pole(j, s), 0);
      EXPECT_EQ(FunctionStore.TrinMult(j, s), 0);
      EXPECT_EQ(FunctionStore.Phase(j, s), 0);
    }
  }
  EXPECT_EQ(TimeGrid[7], 0);
  EXPECT_EQ(Response1[7], 0);
  EXPECT_EQ(Response2[500], 0);
}

TEST(MainLoopStartUp, WithoutADriverNothingIsAskedAndTheRunEndsWithCode1) {
  // The driver is looked at before the introduction, so that no one types
  // a whole dialogue for a graph that cannot come.
  testing_support::TemporaryFolder empty;
  testing_support::InResourceFolder folder(empty.path().c_str());
  int asked = 0;
  PromptIo io([&](const std::string&, const platform::Screen&) -> const char* {
    ++asked;
    return nullptr;
  });
  platform::StartRun(io);
  int code = 0;
  std::string why;
  try {
    RunMainLoop();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
    why = exit.why;
  }
  EXPECT_EQ(code, 1);
  // Looked for in the current directory, then beside the program (the
  // build folder stands for an install's bin/).
  const std::string installed =
      (std::filesystem::canonical(ANTI_BINARY_DIR).parent_path() / "share/antitrasformate").string();
  EXPECT_EQ(why, "il driver grafico display.drv manca (cercato in " +
                     std::filesystem::canonical(empty.path()).string() + "/display.drv, " + installed +
                     "/display.drv)");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(testing_support::ScreenText(platform::Run().screen), "Errore grafico: grafica non inizializzata");
}

// A failure the program did not foresee, thrown from the wait for a key,
// ends the run as an abort would, with its reason in Italian: nothing
// escapes into main, which then gives the terminal back.
class FailingIo final : public platform::Io {
 public:
  explicit FailingIo(std::function<void()> fail) : fail_(std::move(fail)) {}
  Key WaitKey(const platform::Screen&, const platform::Picture*) override {
    fail_();
    return Key{};
  }
  void Finish(const platform::Screen&) override {}

 private:
  std::function<void()> fail_;
};

TEST(RunProgram, AnUnforeseenFailureEndsTheRunWithItsReason) {
  const struct {
    std::function<void()> fail;
    platform::ProgramExit expected;
  } cases[] = {
      {[] { throw std::runtime_error("guasto"); }, {134, "errore interno: guasto"}},
      {[] { throw std::bad_alloc(); }, {134, "memoria esaurita"}},
      {[] { throw platform::ProgramExit{255}; }, {255, ""}},
  };
  testing_support::InResourceFolder folder;
  for (const auto& c : cases) {
    FailingIo io(c.fail);
    platform::StartRun(io);
    const platform::ProgramExit end = RunProgram();
    EXPECT_EQ(end.code, c.expected.code);
    EXPECT_EQ(end.why, c.expected.why);
  }
}

}  // namespace
