#include "platform/terminal/terminal_output.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/terminal/signals.hpp"
#include "platform/text/system_errors.hpp"

namespace platform {

namespace {

// ---- What the signal handlers may touch ------------------------------------

volatile sig_atomic_t drawing_active = 0;  // leave_bytes must be written
char leave_bytes[256];
volatile sig_atomic_t leave_length = 0;
volatile sig_atomic_t output_busy = 0;  // an Output is under way: it may stop mid-sequence

// Not touched by handlers: how output went.
int output_error = 0;          // errno of the failed write
bool output_given_up = false;  // Ctrl-Break while the terminal took nothing

// Standard input read while a write waits (ReadInputWhileWriting).
bool (*input_wanted)(void*) = nullptr;
void (*input_read)(void*) = nullptr;
void* input_context = nullptr;

// The most a restore, or a write after a Ctrl-Break, waits for a terminal
// that takes nothing: this many waits of this long.
constexpr int RestoreWaits = 10;
constexpr int RestoreWaitMs = 50;
// The most written in one call.
constexpr std::size_t WriteChunk = 4096;

// Standard output non-blocking for the life of the object (async-signal-
// safe; errno kept): a write takes what the terminal has room for and
// never waits inside the kernel, where a typed Ctrl-C could not be read.
class NonBlockingOutput {
 public:
  NonBlockingOutput()
      : flags_(fcntl(STDOUT_FILENO, F_GETFL)),
        changed_(flags_ >= 0 && (flags_ & O_NONBLOCK) == 0 &&
                 fcntl(STDOUT_FILENO, F_SETFL, flags_ | O_NONBLOCK) == 0) {}
  ~NonBlockingOutput() {
    if (!changed_) return;
    const int saved = errno;
    fcntl(STDOUT_FILENO, F_SETFL, flags_);
    errno = saved;
  }
  NonBlockingOutput(const NonBlockingOutput&) = delete;
  NonBlockingOutput& operator=(const NonBlockingOutput&) = delete;

 private:
  int flags_;
  bool changed_;
};

// Async-signal-safe: writes what the terminal takes without waiting for
// it more than `waits` times RestoreWaitMs (the waits used are taken off),
// standard output made non-blocking for the time of it; gives the number
// of bytes written.
std::size_t WriteLimited(const char* p, std::size_t size, int& waits) {
  const NonBlockingOutput non_blocking;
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
    if (output_given_up || BreakPending()) {
      int waits = output_given_up ? 0 : RestoreWaits;
      const std::size_t done = WriteLimited(bytes.data(), bytes.size(), waits);
      if (done < bytes.size()) output_given_up = true;
      break;
    }
    // A negative descriptor is left out of the poll.
    const bool read_input = input_read != nullptr && input_wanted(input_context);
    pollfd fds[3] = {{STDOUT_FILENO, POLLOUT, 0}, {WakeFd(), POLLIN, 0}, {read_input ? STDIN_FILENO : -1, POLLIN, 0}};
    const int ready = poll(fds, 3, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && fds[1].revents != 0) DrainWakePipe();  // the flags stay for the Io
    if (ready > 0 && fds[2].revents != 0) input_read(input_context);
    if (ready > 0 && fds[0].revents == 0) continue;
    // Ready (or poll cannot tell): the write says what is wrong, if anything.
    // A terminal that has room for less than the chunk takes part of it:
    // the rest waits in the poll above, where the keyboard is read.
    ssize_t n = 0;
    {
      const NonBlockingOutput non_blocking;
      n = write(STDOUT_FILENO, bytes.data(), std::min(bytes.size(), WriteChunk));
    }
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

}  // namespace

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

void ReadInputWhileWriting(bool (*wanted)(void*), void (*read)(void*), void* context) {
  input_wanted = wanted;
  input_read = read;
  input_context = context;
}

ProgramExit OutputFailureFor(int error) {
  if (error == EPIPE) return ProgramExit{1};
  return ProgramExit{1, "non posso scrivere sullo standard output: " + SystemErrorText(error)};
}

std::optional<ProgramExit> OutputFailure() {
  if (output_error == 0) return std::nullopt;
  return OutputFailureFor(output_error);
}

void EndIfOutputFailed() {
  if (const auto failure = OutputFailure()) throw *failure;
}

void RestoreOutputNow() {
  if (!drawing_active) return;
  int waits = RestoreWaits;
  if (output_busy) WriteLimited("\x1b\\", 2, waits);
  WriteLimited(leave_bytes, static_cast<std::size_t>(leave_length), waits);
  drawing_active = 0;
}

bool Drawing() { return drawing_active != 0; }
void ResumeDrawing(bool drawing) { drawing_active = drawing ? 1 : 0; }

}  // namespace platform
