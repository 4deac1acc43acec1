// Start-up and the cycle of the dialogue with its closing question.
#pragma once

#include <string>
#include <vector>

#include "app/check_screen.hpp"
#include "dialogue/console.hpp"
#include "platform/io.hpp"

// Every global of the run back to 0, as at program start.
void ResetGlobals();
// Runs cycles until the closing answer is not S; returns normally then.
// Ctrl-Break and end of input leave by platform::ProgramExit. The entry's
// answers, when there are any (the functions given on the command line),
// answer the first cycle's entry dialogue as if typed, once its
// introduction has been closed; everything else is typed as usual. With
// functions to check (--check), every cycle's entry is followed by their
// check (app/check_screen.hpp), the same functions every cycle.
void RunMainLoop(std::vector<TypedLine> entry_answers = {}, const CheckedFunctions& check = {});
// The whole run: the cycles, and how they ended: the platform::ProgramExit
// that ended them, or exit code 0; an exception the program did not foresee
// ends it with exit code 134 and its reason ("memoria esaurita", "errore
// interno: ..."). The console Io must be set.
platform::ProgramExit RunProgram(std::vector<TypedLine> entry_answers = {}, const CheckedFunctions& check = {});
