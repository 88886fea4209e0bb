#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/console_handover.h"
#include "platform/key_decoder.h"
#include "platform/signal_guard.h"
#include "platform/tty_mode.h"

namespace talvera {
namespace {

constexpr Key kCtrlC = 3;

AnsiDialect DialectFor(const TerminalOptions& options) {
  return DialectForTerm(options.term ? options.term->c_str() : std::getenv("TERM"));
}

}  // namespace

Terminal::Terminal(const TerminalOptions& options, int in_fd, int out_fd, bool owns_fd)
    : options_(options),
      in_fd_(in_fd),
      out_fd_(out_fd),
      owns_fd_(owns_fd),
      writer_(DialectFor(options)) {}

Status Terminal::Open(const TerminalOptions& options, std::unique_ptr<Terminal>* result) {
  int in_fd = options.in_fd;
  int out_fd = options.out_fd;
  bool owned = false;
  if (in_fd < 0 || out_fd < 0) {
    Status s = OpenControllingTerminal(&in_fd, &out_fd, &owned);
    if (!s.ok()) return s;
  }
  std::unique_ptr<Terminal> terminal(new Terminal(options, in_fd, out_fd, owned));
  TtyMode original;
  Status s = ReadTtyMode(in_fd, &original);
  if (!s.ok()) return s;

  const std::string leave = terminal->writer_.LeaveSequence(false);
  const std::string leave_reset_shape = terminal->writer_.LeaveSequence(true);
  HandoverPlan plan;
  plan.tty_fd = in_fd;
  plan.out_fd = out_fd;
  plan.original = original;
  plan.raw = RawTtyMode(original);
  plan.enter = AnsiWriter::EnterSequence();
  plan.leave = leave;
  plan.leave_reset_shape = leave_reset_shape;
  plan.capture_stderr = options.capture_stderr;
  s = ArmHandover(plan);
  if (!s.ok()) return s;
  terminal->armed_ = true;
  if (options.handle_signals) {
    s = SignalGuard::Install(&terminal->guard_);
    if (!s.ok()) return s;
  }
  TakeConsole();
  *result = std::move(terminal);
  return Status::Ok();
}

Terminal::~Terminal() {
  if (armed_) DisarmHandover();
  guard_.reset();
  if (owns_fd_) close(in_fd_);
}

Key Terminal::WaitKey() {
  for (;;) {
    if (resized_) {
      resized_ = false;
      return kResize;
    }
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    const bool partial = !input_.empty();
    const Event event = WaitForInput(partial ? options_.escape_timeout_ms : -1);
    DecodeInput(event == Event::kTimeout);
    // A terminal that grew without a SIGWINCH (no handler) is noticed at the
    // next key.
    if (too_small_ && event == Event::kInput && BigEnough()) resized_ = true;
  }
}

bool Terminal::KeyPending() {
  if (WaitForInput(0) == Event::kInput) DecodeInput(false);
  if (keys_.empty() && !input_.empty()) {
    // Part of a sequence: its rest is on the way, or it is a lone ESC.
    const Event event = WaitForInput(options_.escape_timeout_ms);
    DecodeInput(event == Event::kTimeout);
  }
  return resized_ || !keys_.empty();
}

void Terminal::Flush() {
  DiscardTypeAhead(in_fd_);
  input_.clear();
  keys_.clear();
}

Terminal::Event Terminal::WaitForInput(int timeout_ms) {
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {guard_ ? guard_->wake_fd() : -1, POLLIN, 0}};
  const int ready = poll(fds, guard_ ? 2 : 1, timeout_ms);
  if (ready < 0) return Event::kInput;  // EINTR: a signal; its wake-up is in the pipe
  if (ready == 0) return Event::kTimeout;
  if (guard_ && (fds[1].revents & POLLIN)) TakeWakeups();
  if (fds[0].revents & POLLIN) {
    char buffer[4096];
    const ssize_t n = read(in_fd_, buffer, sizeof buffer);
    if (n > 0) {
      input_.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      HangUp();
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    HangUp();
  }
  return Event::kInput;
}

void Terminal::DecodeInput(bool at_end) {
  while (!input_.empty()) {
    const DecodedKey decoded = DecodeKey(input_, at_end);
    if (decoded.result == DecodeResult::kNeedMore) return;
    // While the size message shows, nobody sees what a key would do; only
    // Ctrl+C does something: on a window that cannot grow (80 x 24 is a
    // common fixed size) it is the way out.
    if (decoded.result == DecodeResult::kAccepted && too_small_ && decoded.key == kCtrlC) {
      Interrupt();
    }
    if (decoded.result == DecodeResult::kAccepted && !too_small_) keys_.push_back(decoded.key);
    input_.erase(0, decoded.length);
  }
}

void Terminal::TakeWakeups() {
  const int wakes = guard_->DrainWakeups();
  if (wakes == 0) return;
  // After a resize or a stop the terminal may show anything: draw it all.
  writer_.Invalidate();
  resized_ = true;
}

bool Terminal::BigEnough() {
  int rows = Screen::kRows;
  int cols = Screen::kCols;
  ReadWindowSize(out_fd_, &rows, &cols);
  return rows >= Screen::kRows && cols >= Screen::kCols;
}

void Terminal::Interrupt() {
  GiveConsoleBack();
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
  _exit(128 + SIGINT);  // SIGINT was blocked: end anyway
}

void Terminal::HangUp() {
  GiveConsoleBack();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // SIGHUP was blocked: end anyway
}

void Terminal::Present(const Screen& screen) {
  if (suspended_) return;
  int rows = Screen::kRows;
  int cols = Screen::kCols;
  ReadWindowSize(out_fd_, &rows, &cols);  // a terminal that does not say is taken as big enough
  std::string out;
  if (rows < Screen::kRows || cols < Screen::kCols) {
    if (!too_small_ || rows != rows_ || cols != cols_) {
      writer_.RenderMessage(kSizeMessage, rows, cols, &out);
    }
    too_small_ = true;
  } else {
    if (rows != rows_ || cols != cols_) writer_.Invalidate();
    too_small_ = false;
    writer_.Render(screen, &out);
    if (writer_.changed_cursor_shape() && !shape_noted_) {
      NoteCursorShapeChanged();
      shape_noted_ = true;
    }
  }
  rows_ = rows;
  cols_ = cols;
  WriteAll(out);
}

void Terminal::Bell() { WriteAll("\a"); }

void Terminal::Suspend() {
  if (suspended_) return;
  GiveConsoleBack();
  suspended_ = true;
}

void Terminal::Resume() {
  if (!suspended_) return;
  TakeConsole();
  writer_.Invalidate();
  suspended_ = false;
}

void Terminal::WriteAll(const std::string& bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = write(out_fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{out_fd_, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return;  // the terminal is gone; the key reader notices the hang-up
    }
  }
}

}  // namespace talvera
