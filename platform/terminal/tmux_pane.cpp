#include "platform/terminal/tmux_pane.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/signals.hpp"

extern char** environ;

namespace platform {

namespace {

// How long tmux may take to answer.
constexpr int AnswerWaitMs = 500;
// The longest answer believed.
constexpr std::size_t LongestAnswer = 512;

// The program of the tmux server: the file its process runs, when that is
// called tmux and the process is the user's.
std::optional<std::string> ServerProgram(long pid) {
  const std::string process = "/proc/" + std::to_string(pid);
  struct stat status {};
  if (stat(process.c_str(), &status) != 0 || status.st_uid != getuid()) return std::nullopt;
  char path[4096];
  const ssize_t length = readlink((process + "/exe").c_str(), path, sizeof path - 1);
  if (length <= 0 || path[0] != '/') return std::nullopt;
  const std::string program(path, static_cast<std::size_t>(length));
  // "/usr/bin/tmux (deleted)" after an upgrade: the program there now may
  // not speak to this server.
  if (program.substr(program.rfind('/') + 1) != "tmux") return std::nullopt;
  return program;
}

// Runs the program with the arguments and gives what it wrote to standard
// output, when it ended with 0 within AnswerWaitMs.
std::optional<std::string> Answer(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // No signal held, and a closed pipe ends the child as it would any
  // program started from a shell.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> words{"tmux"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }

  std::string answer;
  bool ended = false;  // the child closed its output
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AnswerWaitMs);
  while (!ended && answer.size() <= LongestAnswer && !BreakPending()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd ready{out[0], POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // The child is waited for within the same time, and ended once that is
  // over. A child reaped by someone else (SIGCHLD ignored from the start)
  // tells no status: its answer is then taken as it came.
  int status = 0;
  bool exited_well = false;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done < 0 && errno == EINTR) continue;
    if (done == child) {
      exited_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      break;
    }
    if (done < 0) {
      exited_well = errno == ECHILD;
      break;
    }
    if (!ended || std::chrono::steady_clock::now() >= deadline || BreakPending()) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    poll(nullptr, 0, 2);
  }
  if (!ended || !exited_well) return std::nullopt;
  return answer;
}

}  // namespace

std::optional<PanePlace> AskTmuxWhereThePaneIs(int columns, int rows) {
  const auto query = TmuxPaneQueryFrom(std::getenv("TMUX"), std::getenv("TMUX_PANE"));
  if (!query) return std::nullopt;
  const auto program = ServerProgram(query->server_pid);
  if (!program) return std::nullopt;
  const auto answer = Answer(*program, TmuxPaneArguments(*query));
  if (!answer) return std::nullopt;
  return PanePlaceFromAnswer(*answer, columns, rows);
}

}  // namespace platform
