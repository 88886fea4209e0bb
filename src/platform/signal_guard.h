// Signal guard: keeps the terminal usable whatever signal arrives while the
// program has it.
//
// Installs process-wide handlers for its lifetime:
//  - every signal whose default action ends the process (SIGINT, SIGTERM,
//    SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, the real-time
//    signals and the rest) and the faults (SIGSEGV, SIGABRT, SIGBUS,
//    SIGFPE, SIGILL, SIGSYS, SIGTRAP) give the console back
//    (console_handover.h), then take their default action, so the process
//    ends as it would have; termination signals that were ignored at
//    installation stay ignored;
//  - SIGTSTP gives the console back before the process stops and takes it
//    again when it continues;
//  - SIGWINCH and SIGCONT wake the key reader through a pipe, so that the
//    screen is drawn again.
// The previous handlers come back when the guard is destroyed.  One guard at
// a time.
#ifndef TALVERA_PLATFORM_SIGNAL_GUARD_H_
#define TALVERA_PLATFORM_SIGNAL_GUARD_H_

#include <memory>

#include "platform/status.h"

namespace talvera {

class SignalGuard {
 public:
  // Bits of DrainWakeups.
  static constexpr int kResized = 1;
  static constexpr int kContinued = 2;

  // Installs the handlers and the wake pipe.
  // REQUIRES: no other SignalGuard exists.
  static Status Install(std::unique_ptr<SignalGuard>* result);

  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Readable when a wake-up is waiting; poll it together with the keyboard.
  int wake_fd() const { return wake_read_; }

  // Reads the wake-ups that arrived: a mask of kResized and kContinued.
  int DrainWakeups();

 private:
  SignalGuard() = default;

  int wake_read_ = -1;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_SIGNAL_GUARD_H_
