#include "platform/signals.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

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
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t pending_break = 0;
volatile sig_atomic_t pending_resize = 0;
volatile sig_atomic_t pending_continue = 0;

// Signals that end the program: the terminal is put back first. These may
// already have a handler (a sanitizer's), which then takes over.
constexpr int DeadlySignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// These end it too when nobody has claimed them; one that has a handler
// already (a profiler's timer, say) is left to it.
constexpr int OtherDeadlySignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
};
// The ones another process sends: held while the screen is written.
constexpr int SentSignals[] = {
    SIGINT, SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#if defined(SIGPWR)
    SIGPWR,
#endif
};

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

void InstallDeadly(int sig) {
  struct sigaction action {};
  action.sa_sigaction = OnDeadly;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_SIGINFO;
  sigaction(sig, &action, &previous_actions[sig]);
}

// Whether a signal's action is the plain disposition given (SIG_DFL or
// SIG_IGN), not a handler.
bool HasDisposition(int sig, void (*disposition)(int)) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0) return false;
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == disposition;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (n <= 0) return;  // nowhere to write to: nothing more to do
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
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
  if (!HasDisposition(SIGINT, SIG_IGN)) Install(SIGINT, OnInterrupt, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  for (int sig : DeadlySignals) {
    if (!HasDisposition(sig, SIG_IGN)) InstallDeadly(sig);
  }
  for (int sig : OtherDeadlySignals) {
    if (HasDisposition(sig, SIG_DFL)) InstallDeadly(sig);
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
  const SignalsHeld held;
  WriteAll(bytes);
  if (leave != nullptr) SetLeaveBytes(*leave);
}

// Async-signal-safe: write and tcsetattr only.
void RestoreNow() {
  if (drawing_active) {
    const char* p = leave_bytes;
    std::size_t left = static_cast<std::size_t>(leave_length);
    while (left > 0) {
      const ssize_t n = write(STDOUT_FILENO, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    drawing_active = 0;
  }
  if (raw_active) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
    raw_active = 0;
  }
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : SentSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace platform
