// Standard output: every byte the program writes to the terminal, and the
// bytes that leave the screen as the shell expects it on every way out.
//
// A write the terminal does not take (it stopped reading) waits in poll,
// where every signal gets through, so that a deadly one ends the program
// whatever it is doing (signals.hpp). Putting the screen back never waits
// long for the terminal either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/io.hpp"

namespace platform {

// From now on, RestoreOutputNow writes these bytes (cut to 256) to standard
// output: what leaves the screen as the shell expects it.
void StartDrawing(std::string_view leave);

// Writes bytes to standard output in full; `leave`, when given, then
// replaces the leave bytes. A write that fails ends all output: Output
// does nothing more, and OutputFailure says why. Once a Ctrl-Break has come,
// a terminal that takes nothing for half a second is given up: from then
// on only what it takes at once is written.
void Output(std::string_view bytes, const std::string* leave = nullptr);

// While a write waits for the terminal, standard input is read too, so
// that a Ctrl-C typed into a terminal that reads slowly or not at all gets
// through: `wanted` says whether to read it now, `read` reads what poll
// said is there (both called with `context`).
void ReadInputWhileWriting(bool (*wanted)(void*), void (*read)(void*), void* context);

// How the run ends once a write to standard output has failed: exit code
// 1, saying on standard error "non posso scrivere sullo standard output:
// ..." with the reason, or nothing for a closed pipe (the reader has gone); nothing
// while no write has failed.
std::optional<ProgramExit> OutputFailure();
// The same for a write that failed with `error` (errno), for what is
// written before the terminal is started (--help, --version, --expand).
ProgramExit OutputFailureFor(int error);
// Ends the program with OutputFailure once a write has failed.
void EndIfOutputFailed();

// Writes the leave bytes now, once drawing has started; a write that was
// cut off mid-sequence is ended first (ST, which also ends an image under
// way), so that the leave bytes are read as such. Safe in a signal handler
// (write, fcntl and poll only); done once per StartDrawing.
void RestoreOutputNow();

// For a stop and its continuation: whether the leave bytes are still to be
// written, and making them so again.
bool Drawing();
void ResumeDrawing(bool drawing);

}  // namespace platform
