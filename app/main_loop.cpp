#include "app/main_loop.hpp"

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "app/check_screen.hpp"
#include "dialogue/console.hpp"
#include "dialogue/introduction.hpp"
#include "functions/entry.hpp"
#include "functions/function_store.hpp"
#include "functions/listing.hpp"
#include "numbers/sample_arrays.hpp"
#include "platform/graphics/gfx.hpp"
#include "platform/io.hpp"
#include "platform/run_state.hpp"
#include "response/interval.hpp"

void ResetGlobals() {
  ResetFunctionStore();
  ResetSamples();
  QueueTypedLines({});
}

void RunMainLoop(std::vector<TypedLine> entry_answers, const CheckedFunctions& check) {
  ResetGlobals();
  // The graphics library makes sure of its driver before anything is asked,
  // so that nobody types a whole dialogue to learn that no graph can come.
  platform::PrepareGraphics("");
  // The upper-cased answer to "Vuoi continuare (S/N) ? : ".
  char ContinueAnswer = 0;
  do {
    for (int s = 1; s <= MaxFunctions; ++s) {
      FunctionStore.NumRealPoles[static_cast<std::size_t>(s)] = 0;
      FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = 0;
    }
    ShowIntroduction();
    // Only the first cycle: a new one is the student's.
    if (!entry_answers.empty()) QueueTypedLines(std::move(entry_answers));
    entry_answers.clear();
    EnterFunctions();
    if (!check.texts.empty()) ShowFractionCheck(check);
    ListInverseTransforms();
    RunIntervalDialogue();
    SetTextColour(7);
    Write("Vuoi continuare (S/N) ? : ");
    ContinueAnswer = UpperCase(ReadAnswer());
  } while (ContinueAnswer == 'S');
}

platform::ProgramExit RunProgram(std::vector<TypedLine> entry_answers, const CheckedFunctions& check) {
  // Nothing may escape the run: the terminal (or the page) is given back
  // and the reason said, in Italian, as for every other end. A failure the
  // program did not foresee ends it as an abort would.
  try {
    RunMainLoop(std::move(entry_answers), check);
  } catch (const platform::ProgramExit& exit) {
    return exit;
  } catch (const std::bad_alloc&) {
    return platform::ProgramExit{134, "memoria esaurita"};
  } catch (const std::exception& error) {
    return platform::ProgramExit{134, std::string("errore interno: ") + error.what()};
  }
  return platform::ProgramExit{0};
}
