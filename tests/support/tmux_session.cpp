#include "support/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace talvera::testing {
namespace {

// Runs `argv` without a shell, collecting its standard output; returns the
// exit status (-1 when it could not run).
int RunProgram(const std::vector<std::string>& argv, std::string* out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDERR_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    unsetenv("TMUX");  // a test run inside tmux must not talk to that tmux
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out != nullptr) *out = std::move(output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool TmuxSession::Available() {
  static const bool available = RunProgram({"tmux", "-V"}, nullptr) == 0;
  return available;
}

TmuxSession::TmuxSession() {
  static std::atomic<int> counter{0};
  socket_ = "talv16-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  Tmux({"kill-server"});
  // The server leaves its socket file behind.
  if (!socket_path_.empty()) unlink(socket_path_.c_str());
}

int TmuxSession::Tmux(const std::vector<std::string>& args, std::string* out) const {
  std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, out);
}

bool TmuxSession::Start(const std::string& command, int cols, int rows, const std::string& dir) {
  started_ = true;
  if (Tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(cols), "-y",
            std::to_string(rows), "-c", dir, command}) != 0) {
    return false;
  }
  Tmux({"display-message", "-p", "#{socket_path}"}, &socket_path_);
  while (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  // Keys reach the program at once (no wait to tell Esc from Alt).
  return Tmux({"set-option", "-s", "escape-time", "0"}) == 0;
}

bool TmuxSession::SendText(std::string_view text) {
  return Tmux({"send-keys", "-t", "main", "-l", std::string(text)}) == 0;
}

bool TmuxSession::SendKey(std::string_view name) {
  return Tmux({"send-keys", "-t", "main", std::string(name)}) == 0;
}

bool TmuxSession::Resize(int cols, int rows) {
  return Tmux({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y",
               std::to_string(rows)}) == 0;
}

std::string TmuxSession::Capture(bool colours) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "main"};
  if (colours) args.push_back("-e");
  std::string out;
  Tmux(args, &out);
  return out;
}

std::vector<std::string> TmuxSession::Rows() const {
  std::vector<std::string> rows;
  const std::string text = Capture();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::string TmuxSession::Format(std::string_view format) const {
  std::string out;
  Tmux({"display-message", "-p", "-t", "main", std::string(format)}, &out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::Running() const { return Tmux({"has-session", "-t", "main"}) == 0; }

bool TmuxSession::WaitFor(std::string_view text, std::chrono::milliseconds timeout,
                          std::string* screen) const {
  return WaitUntil([text](const std::string& pane) { return pane.find(text) != std::string::npos; },
                   timeout, screen);
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& ready,
                            std::chrono::milliseconds timeout, std::string* screen) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string pane = Capture();
    if (screen != nullptr) *screen = pane;
    if (ready(pane)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace talvera::testing
