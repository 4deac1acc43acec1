#include "platform/terminal/signals.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/io.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

namespace {

// ---- What the signal handlers may touch ------------------------------------

struct termios saved_termios;
volatile sig_atomic_t raw_active = 0;      // saved_termios must be put back
volatile sig_atomic_t drawing_active = 0;  // leave_bytes must be written
char leave_bytes[256];
volatile sig_atomic_t leave_length = 0;
volatile sig_atomic_t output_busy = 0;  // an Output is under way: it may stop mid-sequence
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t pending_break = 0;
volatile sig_atomic_t pending_resize = 0;
volatile sig_atomic_t pending_continue = 0;

// Not touched by handlers: how output went.
int output_error = 0;          // errno of the failed write
bool output_given_up = false;  // Ctrl-Break while the terminal took nothing

// The most a restore, or a write after a Ctrl-Break, waits for a terminal
// that takes nothing: this many waits of this long.
constexpr int RestoreWaits = 10;
constexpr int RestoreWaitMs = 50;
// The most written in one call.
constexpr std::size_t WriteChunk = 4096;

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
  const sig_atomic_t was_drawing = drawing_active;
  RestoreNow();
  Install(sig, SIG_DFL, 0);
  raise(sig);  // held while this handler runs: it stops us at the unblock
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  // Continued.
  InstallStop(sig);
  drawing_active = was_drawing;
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

// Async-signal-safe: writes what the terminal takes without waiting for
// it more than `waits` times RestoreWaitMs (the waits used are taken off),
// standard output made non-blocking for the time of it; gives the number
// of bytes written.
std::size_t WriteLimited(const char* p, std::size_t size, int& waits) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  const bool changed =
      flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(STDOUT_FILENO, p + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits > 0) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&out, 1, RestoreWaitMs) == 0) --waits;
      continue;
    }
    break;
  }
  if (changed) fcntl(STDOUT_FILENO, F_SETFL, flags);
  return done;
}

// Writes all of it, a chunk at a time, each once the terminal takes bytes.
// Every signal gets through meanwhile, also while a write waits for a
// terminal that has stopped reading: a deadly one ends the program there.
// Once a Ctrl-Break has come, the rest goes by the limited write; what the
// terminal does not take within it is given up, and from then on only
// what it takes at once is written.
void WriteAll(std::string_view bytes) {
  output_busy = 1;
  while (!bytes.empty() && output_error == 0) {
    if (output_given_up || pending_break) {
      int waits = output_given_up ? 0 : RestoreWaits;
      const std::size_t done = WriteLimited(bytes.data(), bytes.size(), waits);
      if (done < bytes.size()) output_given_up = true;
      break;
    }
    pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {wake_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && fds[1].revents != 0) DrainWakePipe();  // the flags stay for the Io
    if (ready > 0 && fds[0].revents == 0) continue;
    // Ready (or poll cannot tell): the write says what is wrong, if anything.
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), std::min(bytes.size(), WriteChunk));
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      output_error = EIO;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      output_error = errno;
    }
  }
  output_busy = 0;
}

void SetLeaveBytes(std::string_view leave) {
  const std::size_t n = std::min(leave.size(), sizeof leave_bytes);
  std::memcpy(leave_bytes, leave.data(), n);
  leave_length = static_cast<sig_atomic_t>(n);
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
bool BreakPending() { return pending_break != 0; }
bool SignalPending() { return pending_break || pending_resize || pending_continue; }

void RememberTerminalModes(const struct termios& modes) { saved_termios = modes; }
const struct termios& RememberedTerminalModes() { return saved_termios; }
void NoteRawMode() { raw_active = 1; }

void StartDrawing(std::string_view leave) {
  const SignalsHeld held;
  SetLeaveBytes(leave);
  drawing_active = 1;
}

void Output(std::string_view bytes, const std::string* leave) {
  WriteAll(bytes);
  if (leave != nullptr) {
    const SignalsHeld held;
    SetLeaveBytes(*leave);
  }
}

std::optional<ProgramExit> OutputFailure() {
  if (output_error == 0) return std::nullopt;
  if (output_error == EPIPE) return ProgramExit{1};
  return ProgramExit{1, std::string("cannot write to standard output: ") + std::strerror(output_error)};
}

void EndIfOutputFailed() {
  if (const auto failure = OutputFailure()) throw *failure;
}

// Async-signal-safe: write, fcntl, poll, tcflush and tcsetattr only. When
// a write was cut off, its sequence is ended first (ST, which also ends an
// image under way), so that the leave bytes are read as such. The modes
// are set at once, not after the output has drained: a terminal that
// stopped reading would keep us waiting for ever. What was typed and not
// read goes, as it would with the modes changed after the drain.
void RestoreNow() {
  if (drawing_active) {
    int waits = RestoreWaits;
    if (output_busy) WriteLimited("\x1b\\", 2, waits);
    WriteLimited(leave_bytes, static_cast<std::size_t>(leave_length), waits);
    drawing_active = 0;
  }
  if (raw_active) {
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    raw_active = 0;
  }
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigfillset(&held);
  for (int sig : FaultSignals) sigdelset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace platform
