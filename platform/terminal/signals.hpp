// Signals, and what the terminal needs put back when one ends the program.
//
// The handlers touch only what is declared here, all of it safe to touch
// from a handler:
//   - Ctrl-Break (SIGINT), a window resize (SIGWINCH) and the return from a
//     stop (SIGCONT) set a pending flag and write a byte to the wake pipe,
//     so that a wait on standard input wakes up; the Io takes the flags
//     between two waits.
//   - A signal that ends the program (SIGTERM, SIGHUP, SIGPIPE, a fault,
//     every other signal whose default is to end it) first puts the
//     terminal back (RestoreNow: the leave bytes, then the saved terminal
//     modes), then does what it did before we came: a sanitizer's report,
//     or the default death.
//   - A signal that stops the program (SIGTSTP, SIGTTIN, SIGTTOU) puts the
//     terminal back the same way, stops it, and once it is continued says
//     so as SIGCONT does: the Io takes raw mode again and redraws in full.
//
// No signal is held while the screen is written: a write the terminal does
// not take (it stopped reading) waits in poll, where every signal gets
// through, so that a deadly one ends the program whatever it is doing.
// The restore itself never waits long for the terminal either.
#pragma once

#include <signal.h>

namespace platform {

// Creates the wake pipe (non-blocking, closed on exec); false on failure.
bool OpenWakePipe();
// The end of the wake pipe to poll beside standard input, and emptying it.
int WakeFd();
void DrainWakePipe();

// Installs the handlers. A signal the program was started with ignored
// (nohup, a background job) stays ignored; one that another part of the
// process handles already (a profiler's timer, say) is left to it.
void InstallHandlers();

// Each returns whether its signal came since it was last asked, and
// forgets it.
bool TakeBreak();
bool TakeResize();
bool TakeContinue();
// A Ctrl-C read as a key where it must act at once: as SIGINT does.
void NoteBreak();
// Whether a Ctrl-Break, or any of the three, is waiting to be taken.
bool BreakPending();
bool SignalPending();

// Puts the terminal back now: the leave bytes (terminal_output.hpp), then
// the modes (terminal_modes.hpp). Safe in a signal handler; each part is
// done once.
void RestoreNow();

// Every signal that can be held is held while it lives (the faults a
// processor raises cannot be): for the leave bytes changed in one piece,
// or a restore that must not be interrupted.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace platform
