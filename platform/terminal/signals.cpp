#include "platform/terminal/signals.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/terminal/terminal_modes.hpp"
#include "platform/terminal/terminal_output.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

namespace {

// ---- What the signal handlers may touch ------------------------------------

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t pending_break = 0;
volatile sig_atomic_t pending_resize = 0;
volatile sig_atomic_t pending_continue = 0;

// Signals that end the program: the terminal is put back first. These may
// already have a handler (a sanitizer's), which then takes over.
constexpr int DeadlySignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// These end it too when nobody has claimed them (as do SIGRTMIN ...
// SIGRTMAX); one that has a handler already (a profiler's timer, say), or
// was ignored from the start, is left as it is.
constexpr int OtherDeadlySignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGPIPE, SIGIO,
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
};
// These stop it.
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// The faults a processor raises: holding them would not keep them away.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

void Wake() {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnInterrupt(int) {
  pending_break = 1;
  Wake();
}
void OnResize(int) {
  pending_resize = 1;
  Wake();
}
void OnContinue(int) {
  pending_continue = 1;
  Wake();
}

// What each deadly signal did before we came: a sanitizer's report, or the
// default death.
struct sigaction previous_actions[NSIG];

// Put the terminal back, then let the signal do what it did before. A fault
// raised by the processor (a bad address, say) is left to happen again when
// the handler returns; a signal sent by a process is sent again.
void OnDeadly(int sig, siginfo_t* info, void*) {
  RestoreNow();
  sigaction(sig, &previous_actions[sig], nullptr);
  const bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info != nullptr &&
                     info->si_code > 0;
  if (!fault) raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

void InstallStop(int sig);

// Put the terminal back, stop as the signal would have stopped us, and
// once continued have the Io take raw mode again and redraw in full.
void OnStop(int sig) {
  const int saved_errno = errno;
  const bool was_drawing = Drawing();
  RestoreNow();
  Install(sig, SIG_DFL, 0);
  raise(sig);  // held while this handler runs: it stops us at the unblock
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  // Continued.
  InstallStop(sig);
  ResumeDrawing(was_drawing);
  pending_continue = 1;
  Wake();
  errno = saved_errno;
}

void InstallDeadly(int sig) {
  struct sigaction action {};
  action.sa_sigaction = OnDeadly;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_SIGINFO;
  sigaction(sig, &action, &previous_actions[sig]);
}

void InstallStop(int sig) { Install(sig, OnStop, SA_RESTART); }

// Whether a signal's action is the plain disposition given (SIG_DFL or
// SIG_IGN), not a handler.
bool HasDisposition(int sig, void (*disposition)(int)) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0) return false;
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == disposition;
}

bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

bool OpenWakePipe() {
  if (pipe(wake_pipe) != 0) return false;
  for (int fd : wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

int WakeFd() { return wake_pipe[0]; }

void DrainWakePipe() {
  char sink[64];
  while (read(wake_pipe[0], sink, sizeof sink) > 0) {
  }
}

void InstallHandlers() {
  static char alternate_stack[64 * 1024];  // a stack overflow still gets restored
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  // Without SA_RESTART: a write the terminal does not take is cut short by
  // a Ctrl-Break sent from outside.
  if (!HasDisposition(SIGINT, SIG_IGN)) Install(SIGINT, OnInterrupt, 0);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  for (int sig : DeadlySignals) {
    if (!HasDisposition(sig, SIG_IGN)) InstallDeadly(sig);
  }
  for (int sig : OtherDeadlySignals) {
    if (HasDisposition(sig, SIG_DFL)) InstallDeadly(sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    if (HasDisposition(sig, SIG_DFL)) InstallDeadly(sig);
  }
  for (int sig : StopSignals) {
    if (HasDisposition(sig, SIG_DFL)) InstallStop(sig);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(RestoreNow);  // a sanitizer's report ends the program with _exit
#endif
}

bool TakeBreak() { return Take(pending_break); }
bool TakeResize() { return Take(pending_resize); }
bool TakeContinue() { return Take(pending_continue); }
void NoteBreak() { OnInterrupt(SIGINT); }
bool BreakPending() { return pending_break != 0; }
bool SignalPending() { return pending_break || pending_resize || pending_continue; }

// Async-signal-safe: the leave bytes, then the modes.
void RestoreNow() {
  RestoreOutputNow();
  RestoreTerminalModesNow();
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigfillset(&held);
  for (int sig : FaultSignals) sigdelset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace platform
