// Console handover: giving the terminal back to the shell and taking it
// again, in a form that may run inside a signal handler.
//
// One process-wide record holds the terminal's own mode, the raw mode and the
// byte sequences that enter and leave the full screen, all prepared in
// advance, so that giving back and taking again only call write, tcsetattr,
// dup2, pread, ftruncate and lseek, which are async-signal-safe.  The signal
// handlers (src/platform/signal_guard.*), exit() and the Terminal itself all
// use it, so there is a single way back to the shell.
//
// While the console is taken, standard error goes to an unlinked temporary
// file when it is the same terminal, so that messages written by the program
// or its libraries cannot scribble over the screen; giving the console back
// writes them out on the restored screen.
//
// One terminal per process.  Functions other than the *Now ones block the
// handled signals while they work, so that a signal cannot catch the record
// half changed.
#ifndef TALVERA_PLATFORM_CONSOLE_HANDOVER_H_
#define TALVERA_PLATFORM_CONSOLE_HANDOVER_H_

#include <string_view>

#include "platform/status.h"
#include "platform/tty_mode.h"

namespace talvera {

struct HandoverPlan {
  int tty_fd = -1;                     // whose mode is set
  int out_fd = -1;                     // where the enter and leave bytes go
  TtyMode original;                    // the mode found at start
  TtyMode raw;                         // the mode while taken
  std::string_view enter;              // bytes that start the full screen
  std::string_view leave;              // bytes that end it
  std::string_view leave_reset_shape;  // the same, also resetting the cursor shape
  bool capture_stderr = true;          // capture fd 2 when it is the same terminal
};

// Records the plan (copying the byte sequences) and prepares the capture
// file.  The console is not taken yet.
// REQUIRES: no plan is recorded; each sequence is at most 127 bytes.
Status ArmHandover(const HandoverPlan& plan);

// Gives the console back when taken, closes the capture file and forgets the
// plan.  Does nothing when no plan is recorded.
void DisarmHandover();

// Raw mode, full-screen bytes, standard error captured.  Does nothing when no
// plan is recorded or the console is already taken.
void TakeConsole();

// Leave bytes, the original mode, standard error back (with what it caught).
// Does nothing when no plan is recorded or the console is not taken.
void GiveConsoleBack();

// From now on giving back also resets the cursor shape.
void NoteCursorShapeChanged();

// True while the console is taken.
bool ConsoleTaken();

// The same as TakeConsole and GiveConsoleBack without blocking signals, for
// use inside signal handlers.  Async-signal-safe.
void TakeConsoleNow();
void GiveConsoleBackNow();

}  // namespace talvera

#endif  // TALVERA_PLATFORM_CONSOLE_HANDOVER_H_
