// Terminal: the real console, a KeySource and a Display on the user's
// terminal.
//
// Takes the terminal over for its lifetime -- raw keyboard, alternate
// screen -- and gives it back exactly as it found it when destroyed, when the
// program is stopped or killed by a signal, at exit(), and around external
// programs (Suspend/Resume).  Shows the 80 x 25 Screen at the terminal's
// top-left corner, sending only the cells that changed since the last
// Present, in one write.  A terminal smaller than 80 x 25 shows a message
// asking for a bigger window instead, and keys typed meanwhile are dropped,
// but for Ctrl+C, which then ends the process as an interrupt would.
// Keys arrive as code page 850 characters and named Keys; a change of size
// (or a return from being stopped) comes as kResize, after which the caller
// presents the screen again and it is redrawn whole.  When the terminal goes
// away (hang-up), the process ends as on SIGHUP.
//
// Usage:
//   std::unique_ptr<Terminal> terminal;
//   Status s = Terminal::Open(TerminalOptions{}, &terminal);
//   if (!s.ok()) ... no terminal: report and stop
//   terminal->Present(screen);
//   Key key = terminal->WaitKey();
//
// One Terminal at a time per process (signal handlers are process-wide).
// Not thread-safe.
#ifndef TALVERA_PLATFORM_TERMINAL_H_
#define TALVERA_PLATFORM_TERMINAL_H_

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/ansi_writer.h"
#include "platform/console_io.h"
#include "platform/status.h"

namespace talvera {

class SignalGuard;

struct TerminalOptions {
  // The terminal's descriptors; -1 opens the controlling terminal.  The
  // Terminal never closes descriptors it was given.
  int in_fd = -1;
  int out_fd = -1;
  // The terminal type; unset means the TERM environment variable.
  std::optional<std::string> term;
  // Install the signal handlers of signal_guard.h.
  bool handle_signals = true;
  // Capture standard error while full screen when it is the same terminal.
  bool capture_stderr = true;
  // How long the bytes of an escape sequence may take to arrive: a lone ESC
  // followed by this much silence is the Esc key.
  int escape_timeout_ms = 50;
};

class Terminal final : public KeySource, public Display {
 public:
  // The message shown on a terminal smaller than the screen.
  static constexpr const char* kSizeMessage = "La ventana debe tener al menos 80 x 25 caracteres";

  // Takes the terminal over.  Fails when there is no terminal to take.
  static Status Open(const TerminalOptions& options, std::unique_ptr<Terminal>* result);

  // Gives the terminal back.
  ~Terminal() override;

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Key WaitKey() override;
  bool KeyPending() override;
  void Flush() override;

  void Present(const Screen& screen) override;
  void Bell() override;
  bool HasColour() const override { return writer_.dialect().colour; }
  void Suspend() override;
  void Resume() override;

 private:
  enum class Event { kInput, kTimeout };

  Terminal(const TerminalOptions& options, int in_fd, int out_fd, bool owns_fd);

  // Waits up to `timeout_ms` (-1: for ever) for bytes or a wake-up, and takes
  // in what arrived.
  Event WaitForInput(int timeout_ms);
  // Moves the complete keys at the front of input_ to keys_.
  void DecodeInput(bool at_end);
  // Handles the signal wake-ups: a resize or a return from a stop.
  void TakeWakeups();
  // True when the terminal is at least as big as the screen.
  bool BigEnough();
  // Gives the terminal back and ends the process as on SIGHUP.
  [[noreturn]] void HangUp();
  // Gives the terminal back and ends the process as on SIGINT.
  [[noreturn]] void Interrupt();
  void WriteAll(const std::string& bytes);

  TerminalOptions options_;
  int in_fd_;
  int out_fd_;
  bool owns_fd_;
  bool armed_ = false;
  AnsiWriter writer_;
  std::unique_ptr<SignalGuard> guard_;
  std::string input_;     // bytes read but not yet decoded
  std::deque<Key> keys_;  // keys decoded but not yet taken
  bool resized_ = false;  // kResize is owed to the caller
  bool suspended_ = false;
  bool too_small_ = false;  // the size message is showing
  int rows_ = 0;            // the size at the last Present
  int cols_ = 0;
  bool shape_noted_ = false;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_TERMINAL_H_
