// Start-up and the cycle of the dialogue with its closing question.
#pragma once

// Every global of the run back to 0, as at program start.
void ResetGlobals();
// Runs cycles until the closing answer is not S; returns normally then.
// Ctrl-Break and end of input leave by platform::ProgramExit.
void RunMainLoop();
